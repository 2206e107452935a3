// Helpers shared by the unit tests: scripted chance and fresh world records.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "player/player.h"
#include "sys/rng.h"
#include "world/enemy.h"
#include "world/item.h"
#include "world/list.h"
#include "world/records.h"
#include "world/room.h"
#include "world/world.h"

// Replaces the game's random source with fixed values while it lives and
// counts the draws. Running out of values is a test error. `onDraw`, when set,
// runs before each draw (a hook for a test that needs something to happen in
// the middle of a turn).
class ScriptedRng {
 public:
  explicit ScriptedRng(std::vector<int> values) : values_(std::move(values)) {
    rngSetSource([this] {
      if (onDraw) onDraw();
      if (drawn_ >= values_.size()) throw std::logic_error("no scripted random value left");
      return values_[drawn_++];
    });
  }
  ~ScriptedRng() { rngSetSource({}); }
  ScriptedRng(const ScriptedRng&) = delete;
  ScriptedRng& operator=(const ScriptedRng&) = delete;

  std::size_t drawn() const { return drawn_; }

  std::function<void()> onDraw;

 private:
  std::vector<int> values_;
  std::size_t drawn_ = 0;
};

// Puts a room back to what rmCreateRoom makes, releasing its old item list.
inline void FreshRoom(Room* room) {
  ReleaseList(&room->items);
  rmCreateRoom(room);
}

// Every room of the grid back to a locked solid cell.
inline void FreshWorld() { ResetRooms(); }

// The global player back to its start state.
inline void FreshPlayer() { Player_CREATE(&player); }

inline Item MakeItem(const char* name, char letter) {
  Item item{};
  itemSetName(&item, name);
  itemSetType(&item, letter);
  return item;
}

inline Enemy MakeEnemy(const char* name, int health, int strength, double hitPer) {
  Enemy enemy{};
  enCreateEnemy(&enemy);
  enSetName(&enemy, name);
  enSetHealth(&enemy, health);
  enSetStrength(&enemy, strength);
  enSetHitPer(&enemy, hitPer);
  return enemy;
}
