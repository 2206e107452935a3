#include "authoring/solve/proof.h"

#include <cstdint>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "world/records.h"

namespace authoring::solver {

FightProof ProveFirstFightLost(const Board& board, Draws& draws, int room, int weapons, int food,
                               std::size_t budget) {
  // What matters in the fight: the enemies, health, the random numbers used,
  // and how many weapons and things to eat are in hand and on the floor.
  struct Moment {
    Play play;
    int weapons;
    int food;
    int floorWeapons;
    int floorFood;
  };
  Simulator sim(board, draws);
  FightProof proof;
  Moment first{{}, weapons, food, 0, 0};
  sim.start(&first.play);
  first.play.cell = room;
  first.play.health = FULL_HEALTH;
  first.play.drawn = static_cast<std::uint32_t>(board.loadDraws);
  for (int id : board.at(room).items) {
    const BoardItem& item = board.items[static_cast<std::size_t>(id)];
    if (item.tape) return proof;  // taking it wins amid the fight
    if (item.type == ITEM_WEAPON) ++first.floorWeapons;
    if (item.type == ITEM_FOOD || item.type == ITEM_DRINK) ++first.floorFood;
  }
  if (room == kStart) return proof;  // the gem rule can end the fight
  if (sim.blow(&first.play, -1, false) == Outcome::kDied) {
    proof.lost = true;
    return proof;
  }
  std::vector<Moment> stack{first};
  std::unordered_set<std::uint64_t> seen;
  while (!stack.empty()) {
    const Moment m = std::move(stack.back());
    stack.pop_back();
    Hasher h;
    for (int id : board.at(room).enemies) h.add(m.play.foes[static_cast<std::size_t>(id)]);
    h.add(m.play.health);
    h.add(m.play.drawn);
    h.add(std::make_tuple(m.weapons, m.food, m.floorWeapons, m.floorFood));
    if (!seen.insert(h.value()).second) continue;
    // Every kind of turn: a blow at each living enemy, bare-handed or with a
    // weapon; eating; taking a weapon or food from the floor; a turn spent
    // otherwise (which draws nothing, like a wait).
    std::vector<std::tuple<int, bool, Moment>> turns;
    for (int id : board.at(room).enemies) {
      if (m.play.foes[static_cast<std::size_t>(id)].state != EN_ALIVE) continue;
      const int slot = board.enemies[static_cast<std::size_t>(id)].slot;
      turns.emplace_back(slot, false, m);
      if (m.weapons > 0) {
        Moment armed = m;
        --armed.weapons;
        turns.emplace_back(slot, true, armed);
      }
    }
    if (m.food > 0 && m.play.health < FULL_HEALTH) {
      Moment fed = m;
      --fed.food;
      fed.play.health = FULL_HEALTH;
      turns.emplace_back(-1, false, fed);
    }
    if (m.floorWeapons > 0) {
      Moment took = m;
      --took.floorWeapons;
      ++took.weapons;
      turns.emplace_back(-1, false, took);
    }
    if (m.floorFood > 0) {
      Moment took = m;
      --took.floorFood;
      ++took.food;
      turns.emplace_back(-1, false, took);
    }
    turns.emplace_back(-1, false, m);
    for (auto& [slot, weapon, next] : turns) {
      if (proof.turns++ >= budget) return proof;  // undecided
      if (sim.blow(&next.play, slot, weapon) == Outcome::kDied) continue;
      if (!sim.anyAlive(next.play, room)) return proof;  // beaten
      stack.push_back(std::move(next));
    }
  }
  proof.lost = true;
  return proof;
}

}  // namespace authoring::solver
