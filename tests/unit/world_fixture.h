// Helpers for tests that load data files into the global world.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sys/rng.h"
#include "world/list.h"
#include "world/room.h"

// Every cell back to a fresh locked wall, the old item lists released first.
inline void ResetGrid() {
  for (auto& column : rooms) {
    for (Room& room : column) {
      ReleaseList(&room.items);
      rmCreateRoom(&room);
    }
  }
}

// Opens cell (x, y) as an unlocked room.
inline void OpenRoom(int x, int y) {
  rmSetWall(&rooms[x][y], 0);
  rmUnlock(&rooms[x][y]);
}

// The names of a room's items, in list order.
inline std::vector<std::string> ItemNames(int x, int y) {
  std::vector<std::string> names;
  const List* list = rooms[x][y].items;
  for (int i = 0; i < NumListItems(list); ++i) {
    Item item{};
    GetListItemByIndex(list, i, &item);
    names.emplace_back(FieldText(item.name));
  }
  return names;
}

// The types of a room's items, in list order.
inline std::vector<int> ItemTypes(int x, int y) {
  std::vector<int> types;
  const List* list = rooms[x][y].items;
  for (int i = 0; i < NumListItems(list); ++i) {
    Item item{};
    GetListItemByIndex(list, i, &item);
    types.push_back(item.type);
  }
  return types;
}

// Scripts the random source while it lives. Running out of values fails the
// test and throws, so a loader that draws too often cannot spin for ever.
class ScriptedRng {
 public:
  explicit ScriptedRng(std::vector<int> values) : values_(std::move(values)) {
    rngSetSource([this] {
      if (next_ == values_.size()) {
        ADD_FAILURE() << "drew more than the " << values_.size() << " scripted numbers";
        throw std::runtime_error("random numbers exhausted");
      }
      return values_[next_++];
    });
  }
  ~ScriptedRng() { rngSetSource({}); }
  ScriptedRng(const ScriptedRng&) = delete;
  ScriptedRng& operator=(const ScriptedRng&) = delete;

  std::size_t drawn() const { return next_; }

 private:
  std::vector<int> values_;
  std::size_t next_ = 0;
};
