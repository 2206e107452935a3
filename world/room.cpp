#include "world/room.h"

#include <cstring>
#include <string>

#include "sys/console.h"
#include "world/enemy.h"
#include "world/item.h"
#include "world/list.h"
#include "world/switch.h"

namespace {

bool missingRoom(const Room* room, const char* operation) {
  if (room != nullptr) return false;
  console::complain(std::string("Invalid room pointer passed to ") + operation + "!\n");
  return true;
}

bool missingArg(const void* arg, const char* what, const char* operation) {
  if (arg != nullptr) return false;
  console::complain(std::string("Invalid ") + what + " passed to " + operation + "!\n");
  return true;
}

// Exit indexes are taken as unsigned, so a negative one is too large.
bool badDirection(int direction, const char* operation) {
  if (static_cast<unsigned>(direction) <= DIR_WEST) return false;
  console::complain(std::string("Invalid direction passed to ") + operation + "!\n");
  return true;
}

bool usedSlot(const Room* room, int index) { return index >= 0 && index < room->numEnemies; }

constexpr int kFistDamage = 50;
constexpr int kWeaponDamage = 250;

}  // namespace

int rmCreateRoom(Room* room) {
  if (missingRoom(room, "rmCreateRoom")) return 0;
  if (CreateList(&room->items) == 0) {
    console::complain("Failed to create list of items!\n");
    return 0;
  }
  if (swCreateSwitch(&room->roomSwitch) == 0) {
    console::complain("Failed to create switch!\n");
    return 0;
  }
  room->hasSwitch = 0;
  for (Enemy& enemy : room->enemies) enCreateEnemy(&enemy);
  std::memset(room->title, 0, sizeof room->title);
  std::memset(room->descrip, 0, sizeof room->descrip);
  room->isWall = 1;
  room->isLocked = 1;
  room->isVisited = 0;
  room->numEnemies = 0;
  for (auto& exit : room->validExits) exit = 0;
  return 1;
}

int rmDestroyRoom(Room* room) {
  if (missingRoom(room, "rmDestroyRoom")) return 0;
  if (DestroyList(&room->items) == 0) return 0;
  swDestroySwitch(&room->roomSwitch);
  room->hasSwitch = 0;
  for (int i = 0; i < room->numEnemies && i < MAX_ENEMIES; ++i) enDestroyEnemy(&room->enemies[i]);
  std::memset(room->title, 0, sizeof room->title);
  std::memset(room->descrip, 0, sizeof room->descrip);
  room->isWall = 1;
  room->isLocked = 1;
  for (auto& exit : room->validExits) exit = 0;
  return 1;
}

int rmSetTitle(Room* room, const char* title) {
  if (missingRoom(room, "rmSetTitle") || missingArg(title, "title", "rmSetTitle")) return 0;
  SetField(room->title, title);
  return 1;
}

int rmGetTitle(const Room* room, char* dest) {
  if (missingRoom(room, "rmGetTitle") || missingArg(dest, "title", "rmGetTitle")) return 0;
  std::memcpy(dest, room->title, TITLE_LEN);
  return 1;
}

int rmSetDescrip(Room* room, const char* descrip) {
  if (missingRoom(room, "rmSetDescrip") || missingArg(descrip, "description", "rmSetDescrip")) {
    return 0;
  }
  SetField(room->descrip, descrip);
  return 1;
}

int rmGetDescrip(const Room* room, char* dest) {
  if (missingRoom(room, "rmGetDescrip") || missingArg(dest, "description", "rmGetDescrip")) {
    return 0;
  }
  std::memcpy(dest, room->descrip, DESCRIP_LEN);
  return 1;
}

int rmIsWall(const Room* room) { return missingRoom(room, "rmIsWall") ? 0 : room->isWall; }

int rmSetWall(Room* room, int value) {
  if (missingRoom(room, "rmSetWall")) return 0;
  room->isWall = value;
  return 1;
}

int rmIsLocked(const Room* room) { return missingRoom(room, "rmIsLocked") ? 0 : room->isLocked; }

int rmLock(Room* room) {
  if (missingRoom(room, "rmLock")) return 0;
  room->isLocked = 1;
  return 1;
}

int rmUnlock(Room* room) {
  if (missingRoom(room, "rmUnlock")) return 0;
  room->isLocked = 0;
  return 1;
}

int rmIsVisited(const Room* room) { return missingRoom(room, "rmIsVisited") ? 0 : room->isVisited; }

int rmVisit(Room* room) {
  if (missingRoom(room, "rmVisit")) return 0;
  room->isVisited = 1;
  return 1;
}

int rmHasSwitch(const Room* room) { return missingRoom(room, "rmHasSwitch") ? 0 : room->hasSwitch; }

int rmSetValidExit(Room* room, int direction) {
  if (missingRoom(room, "rmSetValidExit") || badDirection(direction, "rmSetValidExit")) return 0;
  room->validExits[direction] = 1;
  return 1;
}

int rmIsValidExit(const Room* room, int direction) {
  if (missingRoom(room, "rmIsValidExit") || badDirection(direction, "rmIsValidExit")) return 0;
  return room->validExits[direction];
}

int rmAddItem(Room* room, const Item* item) {
  if (missingRoom(room, "rmAddItem") || missingArg(item, "item", "rmAddItem")) return 0;
  if (AddListItem(room->items, item) == 0) {
    console::complain("There was an error adding the item to the list!\n");
    return 0;
  }
  return 1;
}

int rmGetItem(Room* room, Item* key) {
  if (missingRoom(room, "rmGetItem") || missingArg(key, "item", "rmGetItem")) return 0;
  if (GetListItemByKey(room->items, key) == 0) return 0;
  if (DeleteListItemByKey(room->items, key) == 0) {
    console::complain("There was an error removing the item from the list!\n");
    return 0;
  }
  return 1;
}

int rmItemIsInRoom(const Room* room, const char* name) {
  if (missingRoom(room, "rmItemIsInRoom") || missingArg(name, "name", "rmItemIsInRoom")) return 0;
  Item key{};
  itemSetName(&key, name);
  return GetListItemByKey(room->items, &key);
}

void rmPrintItems(const Room* room) {
  if (missingRoom(room, "rmPrintItems")) return;
  if (EmptyList(room->items) != 0) {
    console::say("There are no items in the room.\n");
    return;
  }
  const int count = NumListItems(room->items);
  console::say(count == 1 ? std::string("In the room is one item: \n\n")
                          : "In the room are " + std::to_string(count) + " items: \n\n");
  console::say(ListItemSeries(room->items));
}

int rmSetSwitch(Room* room, const Switch* sw) {
  if (missingRoom(room, "rmSetSwitch") || missingArg(sw, "switch pointer", "rmSetSwitch")) return 0;
  room->roomSwitch = *sw;
  room->hasSwitch = 1;
  return 1;
}

int rmSetSwitchState(Room* room, int state) {
  if (missingRoom(room, "rmSetSwitchState")) return 0;
  if (room->hasSwitch == 0) {
    console::complain("There is no switch in this room!\n");
    return 0;
  }
  return swSetState(&room->roomSwitch, state);
}

int rmSwitchDoJob(Room* room) {
  if (missingRoom(room, "rmSwitchDoJob")) return 0;
  if (room->hasSwitch == 0) {
    console::complain("There is no switch in this room!\n");
    return 0;
  }
  return swDoJob(&room->roomSwitch);
}

int rmAddEnemy(Room* room, const Enemy* enemy) {
  if (missingRoom(room, "rmAddEnemy") || missingArg(enemy, "enemy", "rmAddEnemy")) return 0;
  if (room->numEnemies >= MAX_ENEMIES) {
    console::complain(std::string(RM_ROOM_FULL_TEXT) + "\n");
    return 0;
  }
  room->enemies[room->numEnemies++] = *enemy;
  return 1;
}

int rmEnemyIsAlive(const Room* room, int index) {
  if (missingRoom(room, "rmEnemyIsAlive")) return 0;
  return usedSlot(room, index) && room->enemies[index].state == EN_ALIVE ? 1 : 0;
}

int rmAnyEnemyAlive(const Room* room) {
  for (int i = 0; i < MAX_ENEMIES; ++i) {
    if (rmEnemyIsAlive(room, i) != 0) return 1;
  }
  return 0;
}

int rmProcessEnemies(Room* room) {
  if (missingRoom(room, "rmProcessEnemies")) return 0;
  for (int i = 0; i < room->numEnemies && i < MAX_ENEMIES; ++i) {
    if (enGetState(&room->enemies[i]) != EN_ALIVE) continue;
    console::say("Enemy number " + std::to_string(i) + ":");
    enAttackPlayer(&room->enemies[i]);
  }
  return 1;
}

int rmAttackEnemyAtIndex(Room* room, int index, int weapon) {
  if (missingRoom(room, "rmAttackEnemyAtIndex")) return 0;
  if (!usedSlot(room, index)) {
    console::complain("There is no enemy at index " + std::to_string(index) + "!\n");
    return 1;
  }
  Enemy* enemy = &room->enemies[index];
  if (enemy->state == EN_DEAD) {
    char name[NAME_LEN] = {};
    enGetName(enemy, name);
    console::say("The " + std::string(FieldText(name)) + " is already dead!\n");
    return 1;
  }
  enDoDamage(enemy, weapon != 0 ? kWeaponDamage : kFistDamage);
  return 1;
}
