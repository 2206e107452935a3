// The player: its life cycle and every action a command can ask of it.
//
// Actions work on the global `player` and on the room at its position,
// looked up afresh at each use; they talk to the player on standard output
// and read answers from standard input.
#pragma once

#include "world/records.h"

// Start state: cell (24, 24), FULL_HEALTH, a new empty inventory (any
// inventory the record held is released). 1 done, 0 failed.
int Player_CREATE(Player* record);
// Empties the inventory: 1 when it held items (the player is then put back
// on the start cell with full health), 0 when it was already empty. The
// game's exit status.
int Player_DESTROY(Player* record);
// 1 while the player's health is above 0.
int Player_ALIVE();

// 1 when the player moved. The direction is "north", "south", "east" or
// "west" in any case. At a locked door it asks whether to unlock it and reads
// the answer and a key name from standard input; the player stays put even
// when the door opens.
int Player_MOVE(const char* direction);

// Item names are matched without regard to case; messages repeat the name as
// given. Items move by value between the room's list and the inventory.
void Player_GET(const char* name);
void Player_DROP(const char* name);
// Eating food, or drinking a drink, restores full health.
void Player_EAT(const char* name);
void Player_DRINK(const char* name);
// Food is eaten and a key tried on the room; anything else does nothing.
void Player_USE(const char* name);
// Any key unlocks the room the player stands in, and is used up by it.
void Player_UNLOCK(const char* name);
// 1 when the room's switch was thrown; a living enemy blocks it.
int Player_SWITCH();
void Player_LOOK();
void Player_INV();

// Hit and kick read an enemy number from standard input when an enemy lives
// in the room; the result is always 0.
int Player_HIT();
int Player_KICK();
// The item is gone whatever follows; with an enemy alive it asks whether to
// throw it at one, and only a weapon does damage.
void Player_THROW(const char* name);
void Player_HEALTH();
