#include "world/item.h"

#include <cstring>
#include <string>
#include <utility>

#include "sys/console.h"

namespace {

// Lower-case letters only; any other byte names no type.
constexpr std::pair<char, std::int32_t> kTypeLetters[] = {
    {'k', ITEM_KEY},    {'f', ITEM_FOOD}, {'g', ITEM_G},
    {'w', ITEM_WEAPON}, {'t', ITEM_T},    {'d', ITEM_DRINK},
};

}  // namespace

void itemCreate(Item* item) {
  if (item == nullptr) return;
  std::memset(item->name, 0, sizeof item->name);
}

void itemSetName(Item* item, const char* name) {
  if (item == nullptr || name == nullptr) return;
  SetField(item->name, name);
}

void itemGetName(const Item* item, char* dest) {
  if (item == nullptr || dest == nullptr) return;
  std::memcpy(dest, item->name, NAME_LEN);
}

void itemSetType(Item* item, char letter) {
  if (item == nullptr) return;
  for (const auto& [typeLetter, type] : kTypeLetters) {
    if (letter == typeLetter) item->type = type;
  }
}

int itemGetType(const Item* item) {
  if (item == nullptr) {
    console::say("That is not a valid item\n");
    return 0;
  }
  return item->type;
}

int itemIsTypeLetter(int c) {
  for (const auto& entry : kTypeLetters) {
    if (c == entry.first) return 1;
  }
  return 0;
}
