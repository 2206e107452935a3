#include "player/player.h"

#include <string>

#include "player/action_helpers.h"
#include "sys/console.h"
#include "world/item.h"
#include "world/list.h"
#include "world/room.h"
#include "world/rules.h"
#include "world/world.h"

namespace action_helpers {

bool findHeld(const char* name, Item* item) {
  itemSetName(item, name);
  if (GetListItemByKey(player.inventory, item) != 0) return true;
  console::say(std::string(name) + " is not in your inventory!\n");
  return false;
}

}  // namespace action_helpers

int Player_CREATE(Player* record) {
  if (record == nullptr) {
    console::complain("Invalid player pointer passed to Player_CREATE!");
    return 0;
  }
  List* inventory = nullptr;
  if (CreateList(&inventory) == 0) {
    console::complain("Failed to create list of items!\n");
    return 0;
  }
  ReleaseList(&record->inventory);
  record->inventory = inventory;
  record->x = START_CELL.x;
  record->y = START_CELL.y;
  record->health = FULL_HEALTH;
  return 1;
}

int Player_DESTROY(Player* record) {
  if (record == nullptr) {
    console::complain("Invalid room pointer passed to Player_DESTROY!\n");
    return 0;
  }
  if (DestroyList(&record->inventory) == 0) return 0;
  record->x = START_CELL.x;
  record->y = START_CELL.y;
  record->health = FULL_HEALTH;
  return 1;
}

int Player_ALIVE() { return player.health > 0 ? 1 : 0; }
