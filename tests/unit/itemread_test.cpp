#include "data/itemread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"
#include "sys/console.h"
#include "world/item.h"
#include "world/room.h"
#include "world/world.h"

namespace {

// The names and types of a room's items, in list order.
std::vector<std::string> ItemNames(int x, int y) {
  std::vector<std::string> names;
  for (int i = 0; i < NumListItems(rooms[x][y].items); ++i) {
    Item item{};
    GetListItemByIndex(rooms[x][y].items, i, &item);
    names.emplace_back(FieldText(item.name));
  }
  return names;
}

std::vector<int> ItemTypes(int x, int y) {
  std::vector<int> types;
  for (int i = 0; i < NumListItems(rooms[x][y].items); ++i) {
    Item item{};
    GetListItemByIndex(rooms[x][y].items, i, &item);
    types.push_back(item.type);
  }
  return types;
}

using Names = std::vector<std::string>;
using Types = std::vector<int>;

class ItemFile : public ::testing::Test {
 protected:
  void SetUp() override { FreshWorld(); }

  // Loads `bytes` as the item file; gives what went to standard error.
  std::string load(const std::string& bytes) {
    ConsoleCapture capture;
    itemReadDataFile(MemoryStream(bytes).get());
    EXPECT_EQ(capture.out(), "");
    return capture.err();
  }
};

TEST_F(ItemFile, LoadsEachItemIntoItsCellInFileOrder) {
  EXPECT_EQ(load("24 24\n2\nApple f\nRustyKey k\n10 3\n1\nSword w\n"), "");
  EXPECT_EQ(ItemNames(24, 24), (Names{"Apple", "RustyKey"}));
  EXPECT_EQ(ItemTypes(24, 24), (Types{ITEM_FOOD, ITEM_KEY}));
  EXPECT_EQ(ItemNames(10, 3), Names{"Sword"});
  EXPECT_EQ(ItemTypes(10, 3), Types{ITEM_WEAPON});
}

TEST_F(ItemFile, EveryTypeLetterAndAFreeLayout) {
  // Fields may be spread over lines and blanks at will; the letter is the
  // first byte after the name that is not white space.
  EXPECT_EQ(load("0 49 6 Key\tk Bread\n\n f Gem g Axe w Tape t Ale d"), "");
  EXPECT_EQ(ItemNames(0, 49), (Names{"Key", "Bread", "Gem", "Axe", "Tape", "Ale"}));
  EXPECT_EQ(ItemTypes(0, 49),
            (Types{ITEM_KEY, ITEM_FOOD, ITEM_G, ITEM_WEAPON, ITEM_T, ITEM_DRINK}));
}

TEST_F(ItemFile, EndsTheSameWithOrWithoutTrailingWhiteSpace) {
  for (const char* file : {"3 4\n1\nLamp t", "3 4\n1\nLamp t\n", "3 4\n1\nLamp t\n\n  \t\n"}) {
    SCOPED_TRACE(file);
    FreshWorld();
    EXPECT_EQ(load(file), "");
    EXPECT_EQ(ItemNames(3, 4), Names{"Lamp"});
  }
}

TEST_F(ItemFile, CountOfZeroOrLessPlacesNothingAndTheNextRecordLoads) {
  EXPECT_EQ(load("1 1\n0\n2 2\n-3\n5 5\n1\nRuby g\n"), "");
  EXPECT_EQ(NumListItems(rooms[1][1].items), 0);
  EXPECT_EQ(NumListItems(rooms[2][2].items), 0);
  EXPECT_EQ(ItemNames(5, 5), Names{"Ruby"});
}

TEST_F(ItemFile, RecordsForOneCellAddUpAndKeepDuplicates) {
  EXPECT_EQ(load("7 7\n2\nCoin g\nCoin g\n8 8\n1\nRope t\n7 7\n1\ncoin t\n"), "");
  EXPECT_EQ(ItemNames(7, 7), (Names{"Coin", "Coin", "coin"}));
  EXPECT_EQ(ItemTypes(7, 7), (Types{ITEM_G, ITEM_G, ITEM_T}));
}

TEST_F(ItemFile, UnknownLetterKeepsThePreviousTypeAndIsTold) {
  // The scratch item is shared by the whole file, across records; before
  // the first valid letter it has no type at all.
  EXPECT_EQ(load("1 2\n2\nOdd x\nBread f\n3 4\n1\nLamp K\n"),
            "items1.dat:3: type letter 'x' is none of k f g w t d; the item keeps the type of "
            "the item before it\n"
            "items1.dat:7: type letter 'K' is none of k f g w t d; the item keeps the type of "
            "the item before it\n");
  EXPECT_EQ(ItemTypes(1, 2), (Types{0, ITEM_FOOD}));
  EXPECT_EQ(ItemTypes(3, 4), Types{ITEM_FOOD});
}

TEST_F(ItemFile, NamesOfThirtyAreWholeAndLongerOnesCut) {
  const std::string thirty(30, 'a');
  EXPECT_EQ(load("4 4\n2\n" + thirty + " g\n" + thirty + "bcd k\n"),
            "items1.dat:4: item name longer than 30 characters; cut to its first 30\n");
  EXPECT_EQ(ItemNames(4, 4), (Names{thirty, thirty}));
  EXPECT_EQ(ItemTypes(4, 4), (Types{ITEM_G, ITEM_KEY}));
}

TEST_F(ItemFile, RecordOffTheGridIsReadButSkipped) {
  // Its items are consumed, so the next record loads; being skipped, they
  // leave the shared type alone and tell nothing more.
  EXPECT_EQ(load("50 0\n2\nGhost w\nVeryLongNameThatGoesOnAndOnForEver q\n"
                 "-1 3\n1\nShade d\n"
                 "0 0\n1\nStone Q\n"),
            "items1.dat:1: items for (50, 0) are off the 50 x 50 grid; record skipped\n"
            "items1.dat:5: items for (-1, 3) are off the 50 x 50 grid; record skipped\n"
            "items1.dat:10: type letter 'Q' is none of k f g w t d; the item keeps the type of "
            "the item before it\n");
  EXPECT_EQ(ItemNames(0, 0), Names{"Stone"});
  EXPECT_EQ(ItemTypes(0, 0), Types{0});
}

TEST_F(ItemFile, NoStreamIsToldAndPlacesNothing) {
  ConsoleCapture capture;
  itemReadDataFile(nullptr);
  EXPECT_EQ(capture.err(), "Invalid data file passed to itemReadDataFile!\n");
  EXPECT_EQ(capture.out(), "");
}

}  // namespace
