// Enemy records and the two halves of combat: an enemy's attack on the player
// and the damage the player's attacks deal to an enemy.
//
// Missing references are reported on standard error; combat texts go to
// standard output. enGetState gives -1 for no enemy. Every random number is
// drawn through rngNext(): an attack draws one (a miss) or two (a hit),
// enDoDamage exactly one, before it looks at the enemy's state.
#pragma once

#include <cstdint>

#include "world/records.h"

inline constexpr double HIT_THRESHOLD = 30.0;

int enCreateEnemy(Enemy* enemy);
// Back to exactly what enCreateEnemy sets (alive again).
int enDestroyEnemy(Enemy* enemy);
void enSetName(Enemy* enemy, const char* name);
void enGetName(const Enemy* enemy, char* dest);
void enSetStrength(Enemy* enemy, std::int32_t strength);
void enSetHealth(Enemy* enemy, std::int32_t health);
// Stores EN_DEAD, EN_ALIVE or 402 (a state in which the enemy neither attacks
// nor takes damage); any other code is reported and leaves the state alone.
void enSetState(Enemy* enemy, std::int32_t state);
int enGetState(const Enemy* enemy);
void enSetHitPer(Enemy* enemy, double hitPer);
// The enemy attacks the player of the world (world/world.h).
int enAttackPlayer(Enemy* enemy);
// The enemy takes `base` plus a 0..99 bonus while alive; dies at 0 or below.
int enDoDamage(Enemy* enemy, std::int32_t base);
