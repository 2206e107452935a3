// The player: its life cycle and every action a command can ask of it.
//
// Actions work on the global `player` and on the room at its position,
// looked up afresh at each use; they talk to the player on standard output
// and read answers from standard input.
#pragma once

#include "world/records.h"

extern Player player;

// Start state: cell (24, 24), FULL_HEALTH, a new empty inventory (any
// inventory the record held is released). 1 done, 0 failed.
int Player_CREATE(Player* record);
// Empties the inventory: 1 when it held items (the player is then put back
// on the start cell with full health), 0 when it was already empty. The
// game's exit status.
int Player_DESTROY(Player* record);
// 1 while the player's health is above 0.
int Player_ALIVE();

// 1 when the player moved. At a locked door it offers to unlock it.
int Player_MOVE(const char* direction);

void Player_GET(const char* name);
void Player_DROP(const char* name);
void Player_EAT(const char* name);
void Player_DRINK(const char* name);
void Player_USE(const char* name);
void Player_UNLOCK(const char* name);
int Player_SWITCH();
void Player_LOOK();
void Player_INV();

int Player_HIT();
int Player_KICK();
void Player_THROW(const char* name);
void Player_HEALTH();
