// The player's dealings with items and with the room it stands in.
#include <cstdint>
#include <string>
#include <string_view>

#include "player/action_helpers.h"
#include "player/player.h"
#include "sys/console.h"
#include "world/item.h"
#include "world/list.h"
#include "world/room.h"
#include "world/rules.h"
#include "world/world.h"

namespace {

using action_helpers::findHeld;

// Eating and drinking are one procedure with two sets of texts.
struct Consumable {
  std::int32_t type;
  std::string_view refusal;
  std::string_view miss;
  std::string_view relief;
};

constexpr Consumable kFood{ITEM_FOOD, "\nYou can't eat that!",
                           "\nYou don't have that food in your inventory",
                           "\nYou have regained full health from the food!"};
constexpr Consumable kDrink{ITEM_DRINK, "\nYou can't drink that!",
                            "\nYou don't have that drink in your inventory",
                            "\nYou have regained full health from the drink!"};

void consume(const char* name, const Consumable& kind) {
  Item item{};
  if (!findHeld(name, &item)) return;
  if (itemGetType(&item) != kind.type) {
    console::say(kind.refusal);
    return;
  }
  if (DeleteListItemByKey(player.inventory, &item) == 0) {
    console::say(kind.miss);
    return;
  }
  player.health = FULL_HEALTH;  // set, not added to
  console::say(kind.relief);
  console::say("\nThat's one less thing in your inventory!");
}

}  // namespace

void Player_GET(const char* name) {
  Room* room = currentRoom();
  Item item{};
  itemSetName(&item, name);
  if (rmGetItem(room, &item) == 0) {
    console::say("I see no " + std::string(name) + " here! Have you ever considered glasses?\n");
    return;
  }
  if (AddListItem(player.inventory, &item) == 0) {
    rmAddItem(room, &item);  // the pack is full: the item stays in the room
    return;
  }
  console::say("\nYou have taken the item from the room and put it in your inventory!");
}

void Player_DROP(const char* name) {
  Item item{};
  if (!findHeld(name, &item)) return;
  if (DeleteListItemByKey(player.inventory, &item) == 0) {
    console::say("\nYou don't have that item in your inventory");
    return;
  }
  rmAddItem(currentRoom(), &item);
  console::say("\nYou just dropped that item in the room!");
}

void Player_EAT(const char* name) { consume(name, kFood); }

void Player_DRINK(const char* name) { consume(name, kDrink); }

void Player_USE(const char* name) {
  Item item{};
  if (!findHeld(name, &item)) return;
  switch (itemGetType(&item)) {
    case ITEM_FOOD:
      Player_EAT(name);
      break;
    case ITEM_KEY:
      Player_UNLOCK(name);
      break;
    default:
      break;  // a drink or anything else has no use
  }
}

// Any key opens any locked room and is used up by it.
void Player_UNLOCK(const char* name) {
  Item key{};
  if (!findHeld(name, &key)) return;
  if (itemGetType(&key) != ITEM_KEY) {
    console::say(std::string(name) + " is not a key!\n");
    console::say("\nYou don't have a key in your inventory!");
    return;
  }
  Room* room = currentRoom();
  if (rmIsLocked(room) == 0) {
    console::say("\nRoom is already unlocked!");
    return;
  }
  if (KEY_STAYS_IN_LOCK) DeleteListItemByKey(player.inventory, &key);
  rmUnlock(room);
  console::say("\nYou have unlocked the door!");
}

int Player_SWITCH() {
  Room* room = currentRoom();
  if (rmHasSwitch(room) == 0) {
    console::say("\nThere's no switch in the room!");
    return 0;
  }
  if (rmAnyEnemyAlive(room) != 0) {
    console::say("The switch is blocked by the enemy!\n");
    return 0;
  }
  rmSetSwitchState(room, SW_ON);
  rmSwitchDoJob(room);  // says what it does and turns the switch off again
  return 1;
}

void Player_LOOK() {
  const Room* room = currentRoom();
  char title[TITLE_LEN] = {};
  char descrip[DESCRIP_LEN] = {};
  rmGetTitle(room, title);
  rmGetDescrip(room, descrip);
  console::say(std::string(FieldText(title)) + "\n" + std::string(FieldText(descrip)) + "\n");
  console::say("\nYou take a look at the room and notice the following...");
  if (rmHasSwitch(room) != 0) console::say("\nA switch\n");
  rmPrintItems(room);
}

void Player_INV() {
  if (player.inventory == nullptr) {
    console::complain("\nInvalid player pointer passed!");
    return;
  }
  if (EmptyList(player.inventory) != 0) {
    console::say("\nThere are no items in the you inventory.");
    return;
  }
  const int count = NumListItems(player.inventory);
  console::say(count == 1 ? std::string("You have one item: \n\n")
                          : "You have " + std::to_string(count) + " items: \n\n");
  console::say(ListItemSeries(player.inventory));
}
