// A breadth-first search over the distinct states of the real game, played
// in this process (engine_play.h), from its start or from where a script
// leaves it: whether any order of commands wins. The commands tried in every
// state: the four moves, get and drop of every name there, unlock and a
// locked door's question answered with every key held, "n" to the question,
// switch, and a blow at every living enemy.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "authoring/solve/board.h"
#include "authoring/solve/replay.h"
#include "engine_play.h"
#include "world/list.h"
#include "world/room.h"
#include "world/rules.h"
#include "world/world.h"

namespace engine_search {

// More distinct states than any of these worlds has: the search ends by
// running out of new states, never by this bound.
inline constexpr std::size_t kMaxStates = 200000;

// What the game's rules can change: the player, and each cell's lock, floor
// and enemies. Room texts, visits and the exploration map only change what
// is shown.
struct EngineState {
  Player where{};
  std::vector<Item> pack;
  std::vector<int> unlocked;                              // cells whose lock is off
  std::vector<std::pair<int, std::vector<Item>>> floors;  // cells with items
  std::vector<std::pair<int, std::vector<Enemy>>> enemies;
  std::string key;  // all of it in bytes, to tell states apart
};

inline std::vector<Item> ItemsOf(const List* list) {
  std::vector<Item> items;
  for (int i = 0; i < NumListItems(list); ++i) {
    Item item{};
    GetListItemByIndex(list, i, &item);
    items.push_back(item);
  }
  return items;
}

inline void SetItems(List* list, const std::vector<Item>& items) {
  DestroyList(&list);
  for (const Item& item : items) AddListItem(list, &item);
}

template <typename T>
inline void AddBytes(std::string* key, const T& value) {
  key->append(reinterpret_cast<const char*>(&value), sizeof value);
}

inline void AddItems(std::string* key, const std::vector<Item>& items) {
  AddBytes(key, items.size());
  for (const Item& item : items) {
    key->append(FieldText(item.name));
    AddBytes(key, item.type);
  }
}

inline EngineState Capture() {
  EngineState state;
  state.where = player;
  state.pack = ItemsOf(player.inventory);
  AddBytes(&state.key, player.x);
  AddBytes(&state.key, player.y);
  AddBytes(&state.key, player.health);
  AddItems(&state.key, state.pack);
  for (int cell = 0; cell < GRID_SIZE * GRID_SIZE; ++cell) {
    const Room& room = rooms[cell / GRID_SIZE][cell % GRID_SIZE];
    if (room.isLocked == 0) {
      state.unlocked.push_back(cell);
      AddBytes(&state.key, 'L');
      AddBytes(&state.key, cell);
    }
    if (EmptyList(room.items) == 0) {
      state.floors.emplace_back(cell, ItemsOf(room.items));
      AddBytes(&state.key, 'I');
      AddBytes(&state.key, cell);
      AddItems(&state.key, state.floors.back().second);
    }
    if (room.numEnemies > 0) {
      state.enemies.emplace_back(cell,
                                 std::vector<Enemy>(room.enemies, room.enemies + room.numEnemies));
      for (const Enemy& enemy : state.enemies.back().second) {
        AddBytes(&state.key, enemy.health);
        AddBytes(&state.key, enemy.state);
      }
    }
  }
  return state;
}

inline void Restore(const EngineState& state) {
  player.x = state.where.x;
  player.y = state.where.y;
  player.health = state.where.health;
  SetItems(player.inventory, state.pack);
  for (auto& column : rooms) {
    for (Room& room : column) {
      room.isLocked = 1;
      SetItems(room.items, {});
    }
  }
  for (int cell : state.unlocked) rooms[cell / GRID_SIZE][cell % GRID_SIZE].isLocked = 0;
  for (const auto& [cell, items] : state.floors) {
    SetItems(rooms[cell / GRID_SIZE][cell % GRID_SIZE].items, items);
  }
  for (const auto& [cell, enemies] : state.enemies) {
    std::copy(enemies.begin(), enemies.end(), rooms[cell / GRID_SIZE][cell % GRID_SIZE].enemies);
  }
}

// Every command worth trying in the state the game stands in.
inline std::vector<std::string> Commands() {
  std::vector<std::string> commands;
  for (const DirectionRule& direction : DIRECTIONS) {
    commands.push_back(std::string(direction.word) + "\n");
    commands.push_back(std::string("move ") + direction.word + "\nn\n");
  }
  std::set<std::string> here;
  for (const Item& item : ItemsOf(currentRoom()->items))
    here.insert(std::string(FieldText(item.name)));
  for (const std::string& name : here) commands.push_back("get " + name + "\n");
  std::set<std::string> held;
  std::set<std::string> keys;
  for (const Item& item : ItemsOf(player.inventory)) {
    held.insert(std::string(FieldText(item.name)));
    if (item.type == ITEM_KEY) keys.insert(std::string(FieldText(item.name)));
  }
  for (const std::string& name : held) commands.push_back("drop " + name + "\n");
  for (const std::string& key : keys) {
    commands.push_back("unlock " + key + "\n");
    for (const DirectionRule& direction : DIRECTIONS) {
      commands.push_back(std::string("move ") + direction.word + "\ny\n" + key + "\n");
    }
  }
  commands.push_back("switch\n");
  for (int slot = 0; slot < currentRoom()->numEnemies; ++slot) {
    if (rmEnemyIsAlive(currentRoom(), slot) != 0)
      commands.push_back("hit\n" + std::to_string(slot) + "\n");
  }
  return commands;
}

struct Search {
  std::size_t states = 0;
  bool exhausted = false;
  std::string win;  // the commands of a win, when one was found
};

// Every state the game reaches by the commands above from its start, or from
// where the turns of `script` (each a command and its answers) leave it. A
// script that ends the game leaves nothing to search, and a win by it is
// a win.
inline Search SearchGame(const std::string& dir, const std::vector<std::string>& script = {}) {
  authoring::solver::Draws draws;
  std::size_t drawn = authoring::solver::CountLoadDraws(dir);
  EngineGame game(dir, [&] { return draws.at(drawn++); });
  Search search;
  std::string played;
  for (const std::string& turn : script) {
    game.play(turn);
    played += turn;
    if (game.over()) {
      if (game.ending() == DuskEnding::Won) search.win = played;
      return search;
    }
  }
  std::deque<std::pair<EngineState, std::string>> queue;  // a state and the way there
  std::unordered_set<std::string> seen;
  EngineState first = Capture();
  seen.insert(first.key);
  queue.emplace_back(std::move(first), played);
  while (!queue.empty() && seen.size() <= kMaxStates) {
    const auto [state, way] = std::move(queue.front());
    queue.pop_front();
    Restore(state);
    for (const std::string& command : Commands()) {
      game.resume();
      Restore(state);
      game.play(command);
      if (game.ending() == DuskEnding::Won) {
        search.win = way + command;
        search.states = seen.size();
        return search;
      }
      if (game.over()) continue;  // lost
      EngineState next = Capture();
      if (seen.insert(next.key).second) queue.emplace_back(std::move(next), way + command);
    }
  }
  search.states = seen.size();
  search.exhausted = queue.empty();
  return search;
}

}  // namespace engine_search
