// A fresh world for the player's actions: every cell a locked wall again, the
// player on (24, 24) with full health and nothing in the pack, and helpers to
// open rooms and put items, enemies and switches in them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/dusk_end.h"
#include "support.h"
#include "sys/console.h"
#include "world/switch.h"
#include "world/world.h"

class PlayWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshWorld();
    FreshPlayer();
  }

  void TearDown() override {
    rng_.reset();
    dusk_release();
  }

  // Opens the room of cell (x, y) with the exits named by the letters of
  // `exits` ("nsew", any subset).
  static Room& open(int x, int y, const char* title, std::string exits = "", bool locked = false) {
    Room& room = rooms[x][y];
    rmSetTitle(&room, title);
    rmSetWall(&room, 0);
    if (!locked) rmUnlock(&room);
    const std::string letters = "nsew";
    for (char letter : exits) rmSetValidExit(&room, static_cast<int>(letters.find(letter)));
    return room;
  }

  static void give(const char* name, char letter) {
    const Item made = MakeItem(name, letter);
    AddListItem(player.inventory, &made);
  }

  static void place(Room& room, const char* name, char letter) {
    const Item made = MakeItem(name, letter);
    rmAddItem(&room, &made);
  }

  static void addEnemy(Room& room, const char* name, int health, bool alive = true) {
    Enemy enemy = MakeEnemy(name, health, 1, 0.0);
    if (!alive) enSetState(&enemy, EN_DEAD);
    rmAddEnemy(&room, &enemy);
  }

  static void addSwitch(Room& room, int job, int targetX, int targetY) {
    Switch lever{};
    swCreateSwitch(&lever);
    swSetName(&lever, "Lever");
    swSetJob(&lever, job);
    if (job == SW_JOB_UNLOCK) {
      swSetUnlockXY(&lever, targetX, targetY);
    } else {
      swSetWarpXY(&lever, targetX, targetY);
    }
    rmSetSwitch(&room, &lever);
  }

  static std::vector<std::string> names(const List* list) {
    std::vector<std::string> found;
    for (int i = 0; i < NumListItems(list); ++i) {
      Item stored{};
      GetListItemByIndex(list, i, &stored);
      found.emplace_back(FieldText(stored.name));
    }
    return found;
  }

  static std::vector<std::string> held() { return names(player.inventory); }

  // Scripts the random draws; a draw beyond them fails the test.
  void scriptDraws(std::vector<int> values) {
    rng_.reset();
    rng_ = std::make_unique<ScriptedRng>(std::move(values));
  }
  std::size_t drawn() const { return rng_->drawn(); }

  // What the actions left unread on standard input.
  static std::string unread() {
    std::string rest;
    for (int c = console::in().get(); c != END_OF_INPUT; c = console::in().get()) {
      rest += static_cast<char>(c);
    }
    return rest;
  }

 private:
  std::unique_ptr<ScriptedRng> rng_;
};
