#include "player/player.h"

#include "sys/console.h"
#include "world/list.h"

namespace {

constexpr int kStartX = 24;
constexpr int kStartY = 24;

}  // namespace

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
  record->x = kStartX;
  record->y = kStartY;
  record->health = FULL_HEALTH;
  return 1;
}

int Player_DESTROY(Player* record) {
  if (record == nullptr) {
    console::complain("Invalid room pointer passed to Player_DESTROY!\n");
    return 0;
  }
  if (DestroyList(&record->inventory) == 0) return 0;
  record->x = kStartX;
  record->y = kStartY;
  record->health = FULL_HEALTH;
  return 1;
}

int Player_ALIVE() { return player.health > 0 ? 1 : 0; }

// Placeholders until the player's actions land: they do nothing.
int Player_MOVE(const char* /*direction*/) { return 0; }
void Player_GET(const char* /*name*/) {}
void Player_DROP(const char* /*name*/) {}
void Player_EAT(const char* /*name*/) {}
void Player_DRINK(const char* /*name*/) {}
void Player_USE(const char* /*name*/) {}
void Player_UNLOCK(const char* /*name*/) {}
int Player_SWITCH() { return 0; }
void Player_LOOK() {}
void Player_INV() {}
int Player_HIT() { return 0; }
int Player_KICK() { return 0; }
void Player_THROW(const char* /*name*/) {}
void Player_HEALTH() {}
