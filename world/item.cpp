#include "world/item.h"

#include <cstring>

#include "sys/console.h"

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
  switch (letter) {
    case 'k': item->type = ITEM_KEY; break;
    case 'f': item->type = ITEM_FOOD; break;
    case 'g': item->type = ITEM_G; break;
    case 'w': item->type = ITEM_WEAPON; break;
    case 't': item->type = ITEM_T; break;
    case 'd': item->type = ITEM_DRINK; break;
    default: break;
  }
}

int itemGetType(const Item* item) {
  if (item == nullptr) {
    console::say("That is not a valid item\n");
    return 0;
  }
  return item->type;
}

void itemReadDataFile(InStream* /*stream*/) {
  // Placeholder until the item file loader lands: loads nothing.
}
