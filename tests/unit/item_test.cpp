#include "world/item.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sys/console.h"

namespace {

TEST(ItemType, LowerCaseLettersSetTheirCodes) {
  const struct {
    char letter;
    int type;
  } table[] = {{'k', 700}, {'f', 701}, {'g', 702}, {'w', 703}, {'t', 704}, {'d', 705}};
  for (const auto& row : table) {
    Item item{};
    itemSetType(&item, row.letter);
    EXPECT_EQ(itemGetType(&item), row.type) << row.letter;
  }
}

TEST(ItemType, AnyOtherByteLeavesTheTypeAsItWas) {
  for (const char letter : {'K', 'F', 'x', ' ', '\0', '\n'}) {
    Item item{};
    itemSetType(&item, 'f');
    itemSetType(&item, letter);
    EXPECT_EQ(itemGetType(&item), ITEM_FOOD) << static_cast<int>(letter);
  }
}

TEST(ItemType, NoItemSaysSoOnStandardOutputAndGivesZero) {
  ConsoleCapture capture;
  EXPECT_EQ(itemGetType(nullptr), 0);
  EXPECT_EQ(capture.out(), "That is not a valid item\n");
  EXPECT_EQ(capture.err(), "");
}

TEST(ItemName, ThirtyCharactersAreKeptWholeAndCopiedOutWithTheTerminator) {
  const std::string thirty(30, 'n');
  Item item{};
  itemSetName(&item, thirty.c_str());
  char dest[NAME_LEN];
  std::memset(dest, 'x', sizeof dest);
  itemGetName(&item, dest);
  EXPECT_EQ(std::string(dest), thirty);
  EXPECT_EQ(dest[30], '\0');
}

TEST(ItemName, ALongerNameIsCutToThirtyAndAShorterOneClearsTheRest) {
  Item item{};
  itemSetName(&item, std::string(40, 'a').c_str());
  EXPECT_EQ(std::string(item.name), std::string(30, 'a'));
  itemSetName(&item, "Key");
  EXPECT_EQ(std::string(item.name), "Key");
  for (int i = 3; i < NAME_LEN; ++i) EXPECT_EQ(item.name[i], '\0') << i;
}

TEST(ItemName, CreateClearsTheNameAndKeepsTheType) {
  Item item{};
  itemSetName(&item, "Lamp");
  itemSetType(&item, 'w');
  itemCreate(&item);
  for (const char byte : item.name) EXPECT_EQ(byte, '\0');
  EXPECT_EQ(item.type, ITEM_WEAPON);
}

}  // namespace
