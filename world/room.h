// Rooms: the only way the game reads or changes a Room record.
//
// Every operation takes the room first and checks its references before
// anything else: a missing one is reported on standard error and the result
// is 0. Results are 1 for success or a true answer, 0 otherwise; the flag
// getters give the stored flag. Internal errors go to standard error; what
// the player reads (item listing, enemy numbers, "already dead") to standard
// output.
#pragma once

#include <string_view>

#include "world/records.h"

// A locked solid cell with an empty item list, no switch and no enemies.
int rmCreateRoom(Room* room);
// Empties the item list; only when it held items (result 1) does it also
// clear the switch, the enemies, the texts, the exits and reset the flags.
int rmDestroyRoom(Room* room);

int rmSetTitle(Room* room, const char* title);
int rmGetTitle(const Room* room, char* dest);
int rmSetDescrip(Room* room, const char* descrip);
int rmGetDescrip(const Room* room, char* dest);

int rmIsWall(const Room* room);
int rmSetWall(Room* room, int value);
int rmIsLocked(const Room* room);
int rmLock(Room* room);
int rmUnlock(Room* room);
int rmIsVisited(const Room* room);
int rmVisit(Room* room);
int rmHasSwitch(const Room* room);
int rmSetValidExit(Room* room, int direction);
int rmIsValidExit(const Room* room, int direction);

int rmAddItem(Room* room, const Item* item);
// Takes the first item of the key's name out of the room and leaves it (name
// as stored, type) in the key; 0 silently when there is none.
int rmGetItem(Room* room, Item* key);
int rmItemIsInRoom(const Room* room, const char* name);
void rmPrintItems(const Room* room);

int rmSetSwitch(Room* room, const Switch* sw);
int rmSetSwitchState(Room* room, int state);
int rmSwitchDoJob(Room* room);

// What rmAddEnemy says, on standard error, when five enemies are there.
inline constexpr std::string_view RM_ROOM_FULL_TEXT = "The room cannot hold any more enemies!";
// 0 with RM_ROOM_FULL_TEXT when five are there.
int rmAddEnemy(Room* room, const Enemy* enemy);
int rmEnemyIsAlive(const Room* room, int index);
// 1 when any of the room's enemies still lives.
int rmAnyEnemyAlive(const Room* room);
// Every living enemy, in slot order, attacks the player.
int rmProcessEnemies(Room* room);
// The player's attack on slot `index`: base damage 250 with a weapon, else 50.
int rmAttackEnemyAtIndex(Room* room, int index, int weapon);
