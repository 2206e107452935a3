// The player's side of a fight: fist, kick and thrown items.
#include <string>
#include <string_view>

#include "player/action_helpers.h"
#include "player/player.h"
#include "sys/console.h"
#include "sys/readers.h"
#include "sys/text.h"
#include "world/item.h"
#include "world/list.h"
#include "world/room.h"
#include "world/world.h"

namespace {

constexpr int kBareHanded = 0;
constexpr int kThrownWeapon = 1;
constexpr int kNoEnemy = -1;

// Hitting and kicking are one procedure with two sets of texts.
struct Blow {
  std::string_view prompt;
  std::string_view attack;
};

constexpr Blow kFist{"Enter the number of the enemy you want to hit>>",
                     "You attack, hitting the enemy with your fist!\n"};
constexpr Blow kKick{"Enter the number of the enemy you want to kick>>",
                     "You attack, giving the enemy a hard kick!\n"};

// The number of the enemy the player aims at, which may stand on the rest of
// the command line or on a later line. Then exactly one more character goes:
// normally the line end; after text that is no number (the result is then
// -1), its first character, the rest staying for the next command.
int readEnemyNumber() {
  int number = kNoEnemy;
  if (!ReadInt(&console::in(), &number)) number = kNoEnemy;
  console::in().get();
  console::say("\n");
  return number;
}

int strike(const Blow& blow) {
  if (rmAnyEnemyAlive(currentRoom()) == 0) return 0;  // nothing said, nothing read
  console::say(blow.prompt);
  const int number = readEnemyNumber();
  console::say(blow.attack);
  rmAttackEnemyAtIndex(currentRoom(), number, kBareHanded);
  return 0;
}

// One word: "y" or "yes" in any case. The end of input counts as no.
bool answersYes() {
  std::string answer;
  if (!ReadWord(&console::in(), &answer)) return false;
  return SameText(answer, "y") || SameText(answer, "yes");
}

void throwAtEnemy(const Item& item) {
  console::say("Enter the number of the enemy you want to throw it at>>");
  const int number = readEnemyNumber();
  console::say("You throw the object at the enemy!\n");
  if (itemGetType(&item) == ITEM_WEAPON) {
    rmAttackEnemyAtIndex(currentRoom(), number, kThrownWeapon);
  } else {
    console::say("That was a silly thing to throw at an enemy!\n");
  }
}

}  // namespace

int Player_HIT() { return strike(kFist); }

int Player_KICK() { return strike(kKick); }

// The item leaves the inventory before any question and never comes back.
void Player_THROW(const char* name) {
  Item item{};
  if (!action_helpers::findHeld(name, &item)) return;
  if (DeleteListItemByKey(player.inventory, &item) == 0) return;
  if (rmAnyEnemyAlive(currentRoom()) != 0) {
    console::say("Do you want to throw it at the enemy?  (y/n) :> ");
    if (answersYes()) throwAtEnemy(item);
  }
  console::say("The item has been thrown, now it is gone.\n");
}

void Player_HEALTH() {
  console::say("\nYou have " + std::to_string(player.health) + " health left");
}
