#include "puzzle/puzzle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sys/text.h"
#include "world/records.h"
#include "world/rules.h"

namespace puzzle {

namespace {

// Where a key or gem is.
constexpr std::uint8_t kLying = 0;    // on its starting floor
constexpr std::uint8_t kHeld = 1;     // carried
constexpr std::uint8_t kOnStart = 2;  // dropped on the start cell
constexpr std::uint8_t kUsed = 3;     // gone into a lock

// Strongly connected components (Tarjan, without recursion) of the graph
// `next` over nodes 0..n-1; returns the component of each node.
std::vector<int> Components(int n, const std::vector<std::vector<int>>& next) {
  std::vector<int> index(static_cast<std::size_t>(n), -1);
  std::vector<int> low(static_cast<std::size_t>(n), 0);
  std::vector<int> component(static_cast<std::size_t>(n), -1);
  std::vector<bool> onStack(static_cast<std::size_t>(n), false);
  std::vector<int> stack;
  std::vector<std::pair<int, std::size_t>> calls;
  int counter = 0;
  int components = 0;
  for (int root = 0; root < n; ++root) {
    if (index[static_cast<std::size_t>(root)] >= 0) continue;
    calls.push_back({root, 0});
    while (!calls.empty()) {
      auto& [node, edge] = calls.back();
      const auto u = static_cast<std::size_t>(node);
      if (edge == 0 && index[u] < 0) {
        index[u] = low[u] = counter++;
        stack.push_back(node);
        onStack[u] = true;
      }
      if (edge < next[u].size()) {
        const auto v = static_cast<std::size_t>(next[u][edge++]);
        if (index[v] < 0) {
          calls.push_back({static_cast<int>(v), 0});
        } else if (onStack[v]) {
          low[u] = std::min(low[u], index[v]);
        }
        continue;
      }
      if (low[u] == index[u]) {
        for (int member = -1; member != node;) {
          member = stack.back();
          stack.pop_back();
          onStack[static_cast<std::size_t>(member)] = false;
          component[static_cast<std::size_t>(member)] = components;
        }
        ++components;
      }
      const int done = node;
      calls.pop_back();
      if (!calls.empty()) {
        const auto parent = static_cast<std::size_t>(calls.back().first);
        low[parent] = std::min(low[parent], low[static_cast<std::size_t>(done)]);
      }
    }
  }
  return component;
}

}  // namespace

// What the player can walk to from a situation's zone.
struct Puzzle::Region {
  std::vector<int> zones;      // reached, in the order found
  std::vector<int> component;  // per zone: its component among the reached, -1 if not reached
  int home = -1;               // the component of the situation's zone
  struct Door {
    int from;  // zone
    int cell;  // the locked room
    int exit;  // the room of the exit into it
  };
  std::vector<Door> doors;
  std::vector<int> fights;  // rooms with enemies that a step would enter
  bool tape = false;
  std::vector<int> cameFrom;  // per zone reached: the zone it was first reached from, -1 home
  std::vector<Edge> via;      // per zone reached: the step that first reached it
};

Puzzle::Puzzle(const Board& board) : board_(board) {
  relevant_.assign(board.items.size(), -1);
  for (std::size_t id = 0; id < board.items.size(); ++id) {
    const BoardItem& item = board.items[id];
    if (item.type == ITEM_KEY || item.gem >= 0) {
      relevant_[id] = static_cast<int>(relevantId_.size());
      relevantId_.push_back(static_cast<int>(id));
    }
    if (item.tape) tapes_.push_back(static_cast<int>(id));
  }
  buildZones();
}

void Puzzle::buildZones() {
  std::vector<bool> standable(kCells, false);
  std::vector<bool> special(kCells, false);
  for (int cell = 0; cell < kCells; ++cell) {
    const BoardCell& room = board_.at(cell);
    standable[static_cast<std::size_t>(cell)] = room.open;
    special[static_cast<std::size_t>(cell)] = room.locked || !room.enemies.empty();
  }
  for (int cell : board_.warpTargets) {
    standable[static_cast<std::size_t>(cell)] = true;
    if (!board_.at(cell).open) special[static_cast<std::size_t>(cell)] = true;
  }
  for (int cell : {kStart, kLanding, board_.start}) {
    standable[static_cast<std::size_t>(cell)] = true;
    special[static_cast<std::size_t>(cell)] = true;
  }
  // Ordinary rooms: the components of walking between them.
  std::vector<std::vector<int>> next(kCells);
  for (int cell = 0; cell < kCells; ++cell) {
    if (!standable[static_cast<std::size_t>(cell)] || special[static_cast<std::size_t>(cell)]) {
      continue;
    }
    for (int dir = 0; dir < 4; ++dir) {
      const int to = board_.stepThrough(cell, dir);
      if (to != kNoCell && !special[static_cast<std::size_t>(to)]) {
        next[static_cast<std::size_t>(cell)].push_back(to);
      }
    }
  }
  const std::vector<int> component = Components(kCells, next);
  zoneOf_.assign(kCells, -1);
  std::vector<int> zoneOfComponent(kCells, -1);
  for (int cell = 0; cell < kCells; ++cell) {
    const auto c = static_cast<std::size_t>(cell);
    if (!standable[c]) continue;
    int& zone = special[c] ? zoneOf_[c] : zoneOfComponent[static_cast<std::size_t>(component[c])];
    if (zone < 0) {
      zone = static_cast<int>(zones_.size());
      zones_.emplace_back();
      zones_.back().special = special[c];
    }
    zoneOf_[c] = zone;
    zones_[static_cast<std::size_t>(zone)].cells.push_back(cell);
  }
  for (int cell = 0; cell < kCells; ++cell) {
    const int zone = zoneOf_[static_cast<std::size_t>(cell)];
    if (zone < 0) continue;
    Zone& z = zones_[static_cast<std::size_t>(zone)];
    for (int dir = 0; dir < 4; ++dir) {
      const int to = board_.stepThrough(cell, dir);
      if (to == kNoCell) continue;
      const int toZone = zoneOf_[static_cast<std::size_t>(to)];
      if (toZone == zone) continue;
      const bool known = std::any_of(z.out.begin(), z.out.end(),
                                     [to](const Edge& edge) { return edge.cell == to; });
      if (!known) z.out.push_back({toZone, to, cell});
    }
    for (int id : board_.at(cell).items) {
      if (relevant_[static_cast<std::size_t>(id)] >= 0) z.items.push_back(id);
      if (board_.items[static_cast<std::size_t>(id)].tape) z.tapes.push_back(id);
    }
    if (board_.at(cell).switchJob != 0 && board_.at(cell).switchTarget != kNoCell) {
      z.switches.push_back(cell);
    }
  }
  // A tape in the pack is where the player stands: the game is won.
  for (int id : tapes_) {
    if (!board_.items[static_cast<std::size_t>(id)].carried) continue;
    const int zone = zoneOf_[static_cast<std::size_t>(board_.start)];
    zones_[static_cast<std::size_t>(zone)].tapes.push_back(id);
  }
}

bool Puzzle::locked(const Situation& s, int cell) const {
  const BoardCell& room = board_.at(cell);
  return room.locked && (room.lock < 0 || !HasBit(s.opened, room.lock));
}

GemSet Puzzle::gemsOnStart(const Situation& s) const {
  GemSet found;
  for (std::size_t r = 0; r < relevantId_.size(); ++r) {
    const BoardItem& item = board_.items[static_cast<std::size_t>(relevantId_[r])];
    if (item.gem < 0) continue;
    if (s.status[r] == kOnStart || (s.status[r] == kLying && item.origin == kStart)) {
      found.set(static_cast<std::size_t>(item.gem));
    }
  }
  return found;
}

// The zone a player ends up in on arriving at `cell` (by a step or a warp),
// or -1 when a fight that is to be avoided waits there; `landed` is the cell.
int Puzzle::landing(const Situation& s, int cell, int* landed) const {
  if (GemRuleFires(CellOf(cell), [&] { return gemsOnStart(s); })) cell = kLanding;
  *landed = cell;
  if (avoidFights_ && board_.hasEnemies(cell)) return -1;
  return zoneOf_[static_cast<std::size_t>(cell)];
}

void Puzzle::survey(const Situation& s, Region* region) const {
  const std::size_t n = zones_.size();
  region->zones.clear();
  region->doors.clear();
  region->fights.clear();
  region->tape = false;
  region->component.assign(n, -1);
  region->cameFrom.assign(n, -1);
  region->via.assign(n, Edge{-1, kNoCell, kNoCell});
  std::vector<bool> seen(n, false);
  std::vector<std::vector<int>> next(n);
  seen[static_cast<std::size_t>(s.zone)] = true;
  region->zones.push_back(s.zone);
  for (std::size_t i = 0; i < region->zones.size(); ++i) {
    const int zone = region->zones[i];
    const Zone& z = zones_[static_cast<std::size_t>(zone)];
    if (!z.tapes.empty()) region->tape = true;
    for (const Edge& edge : z.out) {
      if (locked(s, edge.cell)) {
        region->doors.push_back({zone, edge.cell, edge.from});
        continue;
      }
      int landed = kNoCell;
      const int to = landing(s, edge.cell, &landed);
      if (to < 0) {
        region->fights.push_back(landed);
        continue;
      }
      next[static_cast<std::size_t>(zone)].push_back(to);
      if (!seen[static_cast<std::size_t>(to)]) {
        seen[static_cast<std::size_t>(to)] = true;
        region->zones.push_back(to);
        region->cameFrom[static_cast<std::size_t>(to)] = zone;
        region->via[static_cast<std::size_t>(to)] = edge;
      }
    }
  }
  const std::vector<int> component = Components(static_cast<int>(n), next);
  for (int zone : region->zones) {
    region->component[static_cast<std::size_t>(zone)] = component[static_cast<std::size_t>(zone)];
  }
  region->home = component[static_cast<std::size_t>(s.zone)];
}

// Takes up every key and gem the player can walk to and back from, and
// names the situation by the lowest zone of its component. True when the
// tape can be walked to.
bool Puzzle::collect(Situation* s, const Region& region) const {
  for (int zone : region.zones) {
    if (region.component[static_cast<std::size_t>(zone)] != region.home) continue;
    for (int id : zones_[static_cast<std::size_t>(zone)].items) {
      std::uint8_t& status =
          s->status[static_cast<std::size_t>(relevant_[static_cast<std::size_t>(id)])];
      if (status == kLying) status = kHeld;
    }
    s->zone = std::min(s->zone, zone);
  }
  return region.tape;
}

std::string Puzzle::key(const Situation& s) const {
  std::string bytes;
  bytes.reserve(sizeof s.zone + s.opened.size() * sizeof(std::uint64_t) + s.status.size());
  bytes.append(reinterpret_cast<const char*>(&s.zone), sizeof s.zone);
  for (std::uint64_t word : s.opened) {
    bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
  }
  for (std::uint8_t status : s.status) bytes.push_back(static_cast<char>(status));
  return bytes;
}

Puzzle::Situation Puzzle::decode(const std::string& bytes) const {
  Situation s;
  std::size_t at = 0;
  std::memcpy(&s.zone, bytes.data(), sizeof s.zone);
  at += sizeof s.zone;
  s.opened.resize(lockWords());
  for (std::uint64_t& word : s.opened) {
    std::memcpy(&word, bytes.data() + at, sizeof word);
    at += sizeof word;
  }
  s.status.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  return s;
}

std::size_t Puzzle::lockWords() const { return (board_.lockCells.size() + 63) / 64; }

// Whether opening the locked room `cell` gives the player anything now: an
// item in it, a switch, the gem rule's cell, or a way on to what the player
// cannot walk to yet. A room that gives nothing would only take a
// key; when it is worth opening later, it can be opened then, from any room
// with a way into it.
bool Puzzle::worthOpening(const Situation& s, const Region& region, int cell) const {
  const Zone& z = zones_[static_cast<std::size_t>(zoneOf_[static_cast<std::size_t>(cell)])];
  // Any item counts: food and weapons, which the puzzle does not follow,
  // may win a fight.
  if (!board_.at(cell).items.empty() || !z.switches.empty() || cell == kStart) return true;
  for (const Edge& edge : z.out) {
    if (locked(s, edge.cell)) {
      const bool known =
          std::any_of(region.doors.begin(), region.doors.end(),
                      [&](const Region::Door& door) { return door.cell == edge.cell; });
      if (!known) return true;
      continue;
    }
    int landed = kNoCell;
    const int to = landing(s, edge.cell, &landed);
    if (to < 0 || region.component[static_cast<std::size_t>(to)] < 0) return true;
  }
  return false;
}

// Spends a carried key: `choice` picks among the carried keys that are also
// gems (-1: a key that is no gem). Gives the key's item id, or -1 when there
// is none such.
int Puzzle::useKey(Situation* s, int choice) const {
  int gemKeys = 0;
  for (std::size_t r = 0; r < relevantId_.size(); ++r) {
    const BoardItem& item = board_.items[static_cast<std::size_t>(relevantId_[r])];
    if (s->status[r] != kHeld || item.type != ITEM_KEY) continue;
    if ((item.gem < 0 && choice < 0) || (item.gem >= 0 && gemKeys++ == choice)) {
      if (KEY_STAYS_IN_LOCK) s->status[r] = kUsed;
      return relevantId_[r];
    }
  }
  return -1;
}

// The start cell can be walked to with one of each gem in hand or on it.
bool Puzzle::mayBringGems(const Situation& s, const Region& region) const {
  const int startZone = zoneOf_[static_cast<std::size_t>(kStart)];
  if (region.component[static_cast<std::size_t>(startZone)] < 0) return false;
  GemSet have;
  for (std::size_t r = 0; r < relevantId_.size(); ++r) {
    const BoardItem& item = board_.items[static_cast<std::size_t>(relevantId_[r])];
    const bool onStart = s.status[r] == kLying && item.origin == kStart;
    if (item.gem >= 0 && (s.status[r] == kHeld || onStart)) {
      have.set(static_cast<std::size_t>(item.gem));
    }
  }
  return have.all();
}

// The step out of the home component on the way that first reached `zone`.
Puzzle::Move Puzzle::oneWayStep(const Region& region, int zone) const {
  Edge step = region.via[static_cast<std::size_t>(zone)];
  for (int at = zone;;) {
    const int before = region.cameFrom[static_cast<std::size_t>(at)];
    if (before < 0 || region.component[static_cast<std::size_t>(before)] == region.home) break;
    at = before;
    step = region.via[static_cast<std::size_t>(at)];
  }
  return {Act::kWalk, step.cell, step.from, -1};
}

std::vector<int> Puzzle::leavable(const Situation& s) const {
  std::vector<int> items;
  for (std::size_t r = 0; r < relevantId_.size(); ++r) {
    const auto id = static_cast<std::size_t>(relevantId_[r]);
    if (s.status[r] == kHeld && !board_.items[id].carried) items.push_back(relevantId_[r]);
  }
  return items;
}

void Puzzle::successors(const Situation& s, const Region& region, std::vector<Situation>* out,
                        std::vector<Move>* moves) const {
  out->clear();
  moves->clear();
  // A way that may not lead back is also taken with nothing taken up: the
  // player may not have bothered.
  const auto orEmptyHanded = [&] {
    const std::vector<int> left = leavable(out->back());
    if (left.empty()) return;
    Situation bare = out->back();
    for (int id : left)
      bare.status[static_cast<std::size_t>(relevant_[static_cast<std::size_t>(id)])] = kLying;
    Move move = moves->back();
    move.emptyHanded = true;
    out->push_back(std::move(bare));
    moves->push_back(move);
  };
  const auto at = [&](int zone) { return region.component[static_cast<std::size_t>(zone)]; };
  // Walk to another component worth the walk.
  std::vector<bool> taken(zones_.size(), false);
  for (int zone : region.zones) {
    const int c = at(zone);
    if (c == region.home || taken[static_cast<std::size_t>(c)]) continue;
    const Zone& z = zones_[static_cast<std::size_t>(zone)];
    bool worth = !z.switches.empty() || z.cells.front() == kStart;
    for (int id : z.items) {
      worth = worth ||
              s.status[static_cast<std::size_t>(relevant_[static_cast<std::size_t>(id)])] == kLying;
    }
    for (const Region::Door& door : region.doors) worth = worth || door.from == zone;
    if (!worth) continue;
    taken[static_cast<std::size_t>(c)] = true;
    Situation next = s;
    next.zone = zone;
    out->push_back(std::move(next));
    moves->push_back(oneWayStep(region, zone));
    orEmptyHanded();
  }
  // Open a locked door with a key; the player stays outside.
  const auto withKey = [&](const Situation& base, int cell, int exit) {
    for (int choice = -1;; ++choice) {
      Situation next = base;
      const int key = useKey(&next, choice);
      if (key < 0) {
        if (choice >= 0) break;
        continue;
      }
      AddBit(&next.opened, board_.at(cell).lock);
      moves->push_back({Act::kOpen, cell, exit, key});
      out->push_back(std::move(next));
    }
  };
  std::vector<std::pair<int, int>> doorsTried;  // (lock cell, component)
  for (const Region::Door& door : region.doors) {
    const std::pair<int, int> tried{door.cell, at(door.from)};
    if (std::find(doorsTried.begin(), doorsTried.end(), tried) != doorsTried.end()) continue;
    if (!worthOpening(s, region, door.cell)) continue;
    doorsTried.push_back(tried);
    Situation base = s;
    base.zone = door.from;
    withKey(base, door.cell, door.exit);
  }
  // Unlock the locked room the player was sent into.
  const Zone& here = zones_[static_cast<std::size_t>(s.zone)];
  const BoardCell& sentInto = board_.at(here.cells.front());
  if (here.special && sentInto.open && sentInto.lock >= 0 && locked(s, here.cells.front())) {
    withKey(s, here.cells.front(), kNoCell);
  }
  // Throw a switch.
  for (int zone : region.zones) {
    for (int cell : zones_[static_cast<std::size_t>(zone)].switches) {
      const BoardCell& room = board_.at(cell);
      Situation next = s;
      next.zone = zone;
      if (room.switchJob == SW_JOB_UNLOCK) {
        const int lock = board_.at(room.switchTarget).lock;
        if (lock < 0 || !board_.at(room.switchTarget).open || HasBit(s.opened, lock)) continue;
        AddBit(&next.opened, lock);
      } else {
        int landed = kNoCell;
        next.zone = landing(s, room.switchTarget, &landed);
        if (next.zone < 0) continue;
      }
      out->push_back(std::move(next));
      moves->push_back({Act::kSwitch, cell, kNoCell, -1});
      if (room.switchJob == SW_JOB_WARP) orEmptyHanded();
    }
  }
  // Bring the gems together on the start cell, which sends the player on.
  const int startZone = zoneOf_[static_cast<std::size_t>(kStart)];
  if (at(startZone) >= 0 && !gemsOnStart(s).all()) {
    Situation next = s;
    // None is dropped there yet: the gems dropped on the start are dropped
    // all at once, which sends the player on.
    GemSet have = gemsOnStart(s);
    for (std::size_t r = 0; r < relevantId_.size(); ++r) {
      const BoardItem& item = board_.items[static_cast<std::size_t>(relevantId_[r])];
      if (item.gem < 0 || have.test(static_cast<std::size_t>(item.gem)) ||
          next.status[r] != kHeld) {
        continue;
      }
      next.status[r] = kOnStart;
      have.set(static_cast<std::size_t>(item.gem));
    }
    int landed = kNoCell;
    if (have.all()) {
      next.zone = landing(next, kStart, &landed);
      if (next.zone >= 0) {
        out->push_back(std::move(next));
        moves->push_back({Act::kGems, kStart, kNoCell, -1});
      }
    }
  }
}

Puzzle::Situation Puzzle::startSituation() const {
  Situation first;
  first.zone = zoneOf_[static_cast<std::size_t>(board_.start)];
  first.opened.assign(lockWords(), 0);
  first.status.assign(relevantId_.size(), kLying);
  for (std::size_t r = 0; r < relevantId_.size(); ++r) {
    if (board_.items[static_cast<std::size_t>(relevantId_[r])].carried) first.status[r] = kHeld;
  }
  return first;
}

Puzzle::Exploration Puzzle::explore(std::size_t maxSituations, bool avoidFights) {
  avoidFights_ = avoidFights;
  index_.clear();
  distance_.clear();
  links_.clear();
  reachedBy_.clear();
  complete_ = false;
  Exploration result;
  // Situations are kept only as their keys, numbered in the order found.
  std::vector<const std::string*>& found = found_;
  found.clear();
  std::vector<Link>& links = links_;
  std::vector<int> goals;
  std::vector<bool> firstFight(kCells, false);
  std::vector<bool> zoneSeen(zones_.size(), false);

  const Situation first = startSituation();
  const int start = board_.start;
  if (avoidFights && board_.hasEnemies(start)) firstFight[static_cast<std::size_t>(start)] = true;

  Region region;
  std::vector<Situation> next;
  std::vector<Move> moves;
  const auto add = [&](Situation s, int from, const Move& move) -> void {
    survey(s, &region);
    const bool tape = collect(&s, region);
    auto [it, fresh] = index_.emplace(key(s), static_cast<int>(found.size()));
    if (fresh) {
      found.push_back(&it->first);
      reachedBy_.push_back(from >= 0 ? static_cast<int>(links.size()) : -1);
      if (tape) goals.push_back(it->second);
    }
    if (from >= 0) links.push_back({from, it->second, move});
  };
  if (!(avoidFights && board_.hasEnemies(start))) add(first, -1, Move{});
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found.size() > maxSituations) {
      explored_ = result.situations = found.size();
      return result;  // too big: undecided
    }
    const Situation s = decode(*found[i]);
    survey(s, &region);
    if (region.tape) continue;  // the goal: nothing further needed
    successors(s, region, &next, &moves);
    if (avoidFights) {
      for (int zone : region.zones) zoneSeen[static_cast<std::size_t>(zone)] = true;
      for (int fight : region.fights) firstFight[static_cast<std::size_t>(fight)] = true;
      // A warp or the gem rule may also lead into a fight.
      for (int zone : region.zones) {
        for (int cell : zones_[static_cast<std::size_t>(zone)].switches) {
          const BoardCell& room = board_.at(cell);
          int landed = kNoCell;
          if (room.switchJob == SW_JOB_WARP && landing(s, room.switchTarget, &landed) < 0) {
            firstFight[static_cast<std::size_t>(landed)] = true;
          }
        }
      }
      if (board_.hasEnemies(kLanding) && mayBringGems(s, region)) firstFight[kLanding] = true;
    }
    for (std::size_t n = 0; n < next.size(); ++n)
      add(std::move(next[n]), static_cast<int>(i), moves[n]);
  }
  explored_ = result.situations = found.size();
  complete_ = true;
  distance_.assign(found.size(), kNoWay);
  for (int goal : goals) distance_[static_cast<std::size_t>(goal)] = 0;
  spread(&distance_);
  result.verdict = goals.empty() ? Verdict::kUnwinnable : Verdict::kWinnable;
  for (int cell = 0; cell < kCells; ++cell) {
    if (firstFight[static_cast<std::size_t>(cell)]) result.firstFights.push_back(cell);
  }
  for (std::size_t zone = 0; zone < zones_.size(); ++zone) {
    if (!zoneSeen[zone]) continue;
    for (int cell : zones_[zone].cells) {
      const std::vector<int>& items = board_.at(cell).items;
      result.itemsBefore.insert(result.itemsBefore.end(), items.begin(), items.end());
    }
  }
  return result;
}

void Puzzle::spread(std::vector<int>* steps) const {
  // The links turned round: those into each situation.
  std::vector<std::size_t> firstLink(found_.size() + 1, 0);
  for (const Link& link : links_) ++firstLink[static_cast<std::size_t>(link.to) + 1];
  for (std::size_t n = 1; n < firstLink.size(); ++n) firstLink[n] += firstLink[n - 1];
  std::vector<int> leadsHere(links_.size());
  std::vector<std::size_t> filled(firstLink.begin(), firstLink.end() - 1);
  for (const Link& link : links_) {
    leadsHere[filled[static_cast<std::size_t>(link.to)]++] = link.from;
  }
  std::vector<int>& d = *steps;
  std::deque<int> queue;
  for (std::size_t n = 0; n < d.size(); ++n) {
    if (d[n] != kNoWay) queue.push_back(static_cast<int>(n));
  }
  while (!queue.empty()) {
    const auto here = static_cast<std::size_t>(queue.front());
    queue.pop_front();
    for (std::size_t n = firstLink[here]; n < firstLink[here + 1]; ++n) {
      int& before = d[static_cast<std::size_t>(leadsHere[n])];
      if (before == kNoWay) {
        before = d[here] + 1;
        queue.push_back(leadsHere[n]);
      }
    }
  }
}

int Puzzle::situationOf(const Play& play, bool* tape, int* untaken) const {
  *tape = false;
  *untaken = 0;
  if (!complete_ || avoidFights_) return kUnknown;
  Situation s;
  s.zone = zoneOf_[static_cast<std::size_t>(play.cell)];
  if (s.zone < 0) return kUnknown;
  s.opened = play.opened;
  s.status.assign(relevantId_.size(), kLying);
  for (std::size_t r = 0; r < relevantId_.size(); ++r) {
    const std::int16_t where = play.where[static_cast<std::size_t>(relevantId_[r])];
    if (where == kCarried) {
      s.status[r] = kHeld;
    } else if (where == kGone) {
      s.status[r] = kUsed;
    } else if (where == kStart) {
      s.status[r] = kOnStart;
    }
  }
  Region region;
  survey(s, &region);
  const auto lying = std::count(s.status.begin(), s.status.end(), kLying);
  *tape = collect(&s, region);
  *untaken = static_cast<int>(lying - std::count(s.status.begin(), s.status.end(), kLying));
  const auto it = index_.find(key(s));
  return it == index_.end() ? kUnknown : it->second;
}

int Puzzle::distance(const Play& play) const {
  bool tape = false;
  int untaken = 0;
  const int n = situationOf(play, &tape, &untaken);
  if (tape) return 0;
  if (n == kUnknown) return kUnknown;
  const int steps = distance_[static_cast<std::size_t>(n)];
  if (steps == kNoWay) return kNoWay;
  // Every key and gem still to be taken up counts as a step: a fight that
  // wins one is progress.
  return steps + untaken;
}

int Puzzle::distance(const Play& play, const std::vector<int>& guide) const {
  bool tape = false;
  int untaken = 0;
  const int n = situationOf(play, &tape, &untaken);
  if (tape) return kNoWay;
  if (n == kUnknown) return kUnknown;
  const int steps = guide[static_cast<std::size_t>(n)];
  return steps == kNoWay ? kNoWay : steps + untaken;
}

bool Puzzle::tapeReachableWith(int from, const std::vector<bool>& closedLocks,
                               bool gemsLaid) const {
  const std::vector<bool> seen = zonesReachableWith(from, closedLocks, gemsLaid);
  for (std::size_t zone = 0; zone < zones_.size(); ++zone) {
    if (seen[zone] && !zones_[zone].tapes.empty()) return true;
  }
  return false;
}

std::vector<bool> Puzzle::zonesReachableWith(int from, const std::vector<bool>& closedLocks,
                                             bool gemsLaid) const {
  std::vector<bool> seen(zones_.size(), false);
  std::vector<int> queue{from};
  seen[static_cast<std::size_t>(queue.front())] = true;
  GemSet gems;  // lying where the player can walk
  const auto arrive = [&](int cell) { return gemsLaid && cell == kStart ? kLanding : cell; };
  const auto enter = [&](int cell) {
    if (!OnGrid(CellX(cell), CellY(cell))) return;
    const int lock = board_.at(cell).lock;
    if (lock >= 0 && closedLocks[static_cast<std::size_t>(lock)]) return;
    const int zone = zoneOf_[static_cast<std::size_t>(arrive(cell))];
    if (zone >= 0 && !seen[static_cast<std::size_t>(zone)]) {
      seen[static_cast<std::size_t>(zone)] = true;
      queue.push_back(zone);
    }
  };
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const Zone& z = zones_[static_cast<std::size_t>(queue[i])];
    for (int id : z.items) {
      const int gem = board_.items[static_cast<std::size_t>(id)].gem;
      if (gem >= 0) gems.set(static_cast<std::size_t>(gem));
    }
    for (const Edge& edge : z.out) enter(edge.cell);
    for (int cell : z.switches) {
      if (board_.at(cell).switchJob == SW_JOB_WARP) {
        const int zone = zoneOf_[static_cast<std::size_t>(arrive(board_.at(cell).switchTarget))];
        if (!seen[static_cast<std::size_t>(zone)]) {
          seen[static_cast<std::size_t>(zone)] = true;
          queue.push_back(zone);
        }
      }
    }
    if (gems.all()) {
      const int zone = zoneOf_[static_cast<std::size_t>(kLanding)];
      if (!seen[static_cast<std::size_t>(zone)]) {
        seen[static_cast<std::size_t>(zone)] = true;
        queue.push_back(zone);
      }
    }
  }
  return seen;
}

// Said of a key or a switch that only a one-way step or a warp leads to,
// from where the tape can no longer be reached.
constexpr const char* kOneWayOnly =
    " can be reached only one way: a player who goes there can never come back";

std::string Puzzle::lockedWayReason(int tapeCell) const {
  // The locks every way to the tape passes, with the others open.
  std::vector<bool> closed(board_.lockCells.size(), false);
  std::vector<int> needed;
  const int home = zoneOf_[static_cast<std::size_t>(board_.start)];
  for (std::size_t lock = 0; lock < board_.lockCells.size(); ++lock) {
    closed[lock] = true;
    if (!tapeReachableWith(home, closed)) needed.push_back(board_.lockCells[lock]);
    closed[lock] = false;
  }
  // The keys and the needed locks' unlock switches a player could get to
  // with every lock open, walking, warping and by the gems; each one either
  // brings the player back towards the tape or lies where no way leads back.
  const std::vector<bool> all(board_.lockCells.size(), false);
  const std::vector<bool> around = zonesReachableWith(home, all, false);
  const std::vector<bool> unlocked =
      zonesReachableWith(home, std::vector<bool>(board_.lockCells.size(), true), false);
  const auto backFrom = [&](int cell) {
    const int zone = zoneOf_[static_cast<std::size_t>(cell)];
    return zone >= 0 && tapeReachableWith(zone, all);
  };
  std::vector<std::string> keys;
  std::vector<std::string> stranded;  // "the IronKey in the Cellar (30, 30)"
  for (const BoardItem& item : board_.items) {
    if (item.type != ITEM_KEY) continue;
    const int zone = zoneOf_[static_cast<std::size_t>(item.origin)];
    if (!item.carried && (zone < 0 || !around[static_cast<std::size_t>(zone)])) continue;
    if (item.carried || backFrom(item.origin)) {
      keys.push_back(item.name);
    } else {
      stranded.push_back("the " + item.name + " in " + ThePlace(board_, item.origin));
    }
  }
  std::vector<std::string> levers;  // unlock switches of the needed locks, out of use
  for (std::size_t zone = 0; zone < zones_.size(); ++zone) {
    for (int cell : zones_[zone].switches) {
      const BoardCell& room = board_.at(cell);
      if (room.switchJob != SW_JOB_UNLOCK ||
          std::find(needed.begin(), needed.end(), room.switchTarget) == needed.end()) {
        continue;
      }
      const std::string lever = "the switch in " + ThePlace(board_, cell) + ", which unlocks " +
                                ThePlace(board_, room.switchTarget) + ",";
      if (!around[zone]) {
        levers.push_back(lever + " is never reached");
      } else if (!backFrom(cell)) {
        levers.push_back(lever + kOneWayOnly);
      } else if (!unlocked[zone]) {
        levers.push_back(lever + " lies behind a locked door");
      }
    }
  }
  std::vector<std::string> lockPlaces;
  for (int cell : needed) lockPlaces.push_back(PlaceName(board_, cell));
  const std::string lockNames = Series(lockPlaces);
  const std::string keyNames = Series(keys);
  const std::string tape =
      std::string("the ") + TAPE_NAME + " lies in " + PlaceName(board_, tapeCell);
  if (needed.empty()) {
    // No one lock bars every way; with no key at all, name the locks that
    // each open a way.
    std::vector<std::string> either;
    for (std::size_t lock = 0; lock < board_.lockCells.size(); ++lock) {
      std::vector<bool> others(board_.lockCells.size(), true);
      others[lock] = false;
      if (tapeReachableWith(home, others))
        either.push_back(PlaceName(board_, board_.lockCells[lock]));
    }
    if (keys.empty() && stranded.empty() && either.size() > 1) {
      return tape + "; every way there passes one of the locked rooms " + Series(either, " or ") +
             ", and no key can be found and no switch opens one";
    }
    return tape + ", and no order of keys, switches and gems leads there (" +
           Plural(explored_, "situation", "situations") + " tried)";
  }
  const bool inLockedRoom = needed.size() == 1 && needed.front() == tapeCell;
  const std::string way = inLockedRoom ? tape + ", which is locked"
                                       : tape + "; every way there passes the locked " +
                                             std::string(needed.size() == 1 ? "room " : "rooms ") +
                                             lockNames;
  // What lies out of use: where a key or a lever stands beyond a one-way
  // way with no way back, or a lever no way reaches.
  std::string beyond;
  if (!stranded.empty()) beyond += "; " + Series(stranded) + kOneWayOnly;
  for (const std::string& lever : levers) beyond += "; " + lever;
  if (keys.empty()) {
    if (!beyond.empty()) return way + beyond;
    return way + "; no key can be found and no switch opens it";
  }
  const bool one = keys.size() == 1;
  return way + "; " + (one ? "the only key" : "the " + std::to_string(keys.size()) + " keys") +
         " to be found (" + keyNames + ") " + (one ? "is" : "are") + " used up before" +
         (inLockedRoom ? " its door" : " the last of them") + " is reached, whatever the order" +
         beyond;
}

int Puzzle::tapeCell() const {
  int cell = kNoCell;
  for (int id : tapes_) {
    const int origin = board_.items[static_cast<std::size_t>(id)].origin;
    if (zoneOf_[static_cast<std::size_t>(origin)] >= 0) cell = origin;
  }
  return cell;
}

std::string Puzzle::reason() const {
  if (tapes_.empty())
    return std::string("items1.dat holds no item named ") + TAPE_NAME +
           ", so the game cannot be won";
  const int tape = tapeCell();
  if (tape == kNoCell) {
    const int cell = board_.items[static_cast<std::size_t>(tapes_.front())].origin;
    return std::string("the ") + TAPE_NAME + " lies in " + CellName(CellOf(cell)) +
           ", which is solid rock, and no warp switch leads there";
  }
  std::vector<bool> open(board_.lockCells.size(), false);
  if (!tapeReachableWith(zoneOf_[static_cast<std::size_t>(board_.start)], open)) {
    return "no way leads to " + PlaceName(board_, tape) + ", where the " + TAPE_NAME +
           " lies, even with every door open and every switch thrown";
  }
  return lockedWayReason(tape);
}

// Why the tape cannot be had from `s`, for a situation that came after one
// from which it could.
std::string Puzzle::whyFrom(const Situation& s) const {
  const int tape = tapeCell();
  if (tape == kNoCell) return std::string("no way to the ") + TAPE_NAME;
  const std::string where = std::string("the ") + TAPE_NAME + " in " + ThePlace(board_, tape);
  std::vector<bool> closed(board_.lockCells.size(), false);
  const bool gemsLaid = gemsOnStart(s).all();
  if (!tapeReachableWith(s.zone, closed, gemsLaid)) return "no way back to " + where;
  // A lock whose unlock switch can still be walked to needs no key.
  const std::vector<bool> around = zonesReachableWith(s.zone, closed, gemsLaid);
  std::vector<bool> lever(board_.lockCells.size(), false);
  for (std::size_t zone = 0; zone < zones_.size(); ++zone) {
    if (!around[zone]) continue;
    for (int cell : zones_[zone].switches) {
      const BoardCell& room = board_.at(cell);
      const int lock = board_.at(room.switchTarget).lock;
      if (room.switchJob == SW_JOB_UNLOCK && lock >= 0)
        lever[static_cast<std::size_t>(lock)] = true;
    }
  }
  std::vector<std::string> needed;
  for (std::size_t lock = 0; lock < board_.lockCells.size(); ++lock) {
    if (HasBit(s.opened, static_cast<int>(lock)) || lever[lock]) continue;
    closed[lock] = true;
    if (!tapeReachableWith(s.zone, closed, gemsLaid))
      needed.push_back(ThePlace(board_, board_.lockCells[lock]));
    closed[lock] = false;
  }
  if (needed.empty()) return "no way to " + where + " in any order";
  return "no key for " + Series(needed);
}

std::string Puzzle::whyLost() const {
  Situation s = startSituation();
  Region region;
  survey(s, &region);
  collect(&s, region);
  return whyFrom(s);
}

std::string Puzzle::describe(const Move& move) const {
  switch (move.act) {
    case Act::kOpen: {
      const std::string key =
          move.key >= 0 ? "the " + board_.items[static_cast<std::size_t>(move.key)].name : "a key";
      return key + " spent on " + ThePlace(board_, move.cell);
    }
    case Act::kSwitch: {
      const BoardCell& room = board_.at(move.cell);
      const std::string thrown = "the switch in " + ThePlace(board_, move.cell) + " thrown";
      if (room.switchJob != SW_JOB_WARP) return thrown;
      return thrown + ", which sends the player to " + ThePlace(board_, room.switchTarget);
    }
    case Act::kGems:
      return std::string("the ") +
             Series(std::vector<std::string>(GEM_NAMES.begin(), GEM_NAMES.end())) +
             " brought together in " + ThePlace(board_, kStart) + ", which sends the player to " +
             ThePlace(board_, kLanding);
    case Act::kWalk:
      break;
  }
  std::string way = "the one-way step";
  for (int dir = 0; dir < 4; ++dir) {
    if (move.from != kNoCell && board_.stepThrough(move.from, dir) == move.cell) {
      way += std::string(" ") + DIRECTIONS[static_cast<std::size_t>(dir)].word;
    }
  }
  if (move.from != kNoCell) way += " from " + ThePlace(board_, move.from);
  return way + " into " + ThePlace(board_, move.cell);
}

std::optional<Puzzle::Next> Puzzle::next() const {
  if (!complete_ || avoidFights_ || distance_.front() == kNoWay) return std::nullopt;
  Situation s = decode(*found_.front());
  Region region;
  survey(s, &region);
  Next next;
  if (distance_.front() == 0) {
    for (int zone : region.zones) {
      const std::vector<int>& tapes = zones_[static_cast<std::size_t>(zone)].tapes;
      if (!tapes.empty()) {
        next.tape = tapes.front();
        return next;
      }
    }
  }
  // The first links are the start's; one that leaves what was taken up
  // behind is as good, and asks less of the player.
  bool found = false;
  for (const Link& link : links_) {
    if (link.from != 0) break;
    if (distance_[static_cast<std::size_t>(link.to)] != distance_.front() - 1) continue;
    if (!found || (link.move.emptyHanded && !next.move.emptyHanded)) next.move = link.move;
    found = true;
  }
  const auto away = [&](int cell) {
    return region.component[static_cast<std::size_t>(zoneOf_[static_cast<std::size_t>(cell)])] !=
           region.home;
  };
  // A move after which the player may not walk back takes along what the
  // way on needs: everything taken up, but gems already on the start.
  bool leaves = true;
  if (next.move.act == Act::kOpen) leaves = next.move.from != kNoCell && away(next.move.from);
  if (next.move.act == Act::kSwitch) {
    leaves = board_.at(next.move.cell).switchJob == SW_JOB_WARP || away(next.move.cell);
  }
  if (leaves && !next.move.emptyHanded) {
    for (int id : leavable(s)) {
      const BoardItem& item = board_.items[static_cast<std::size_t>(id)];
      if (item.gem < 0 || item.origin != kStart) next.takeUp.push_back(id);
    }
  }
  if (next.move.act != Act::kOpen) return next;
  for (std::size_t id = 0; id < board_.items.size(); ++id) {
    const BoardItem& item = board_.items[id];
    if (item.carried && item.type == ITEM_KEY && item.gem < 0) {
      next.move.key = static_cast<int>(id);
      return next;
    }
  }
  if (!leaves && next.move.key >= 0 &&
      !board_.items[static_cast<std::size_t>(next.move.key)].carried) {
    next.takeUp.push_back(next.move.key);
  }
  return next;
}

bool Puzzle::sameMove(const Move& a, const Move& b) {
  return a.act == b.act && a.cell == b.cell && a.emptyHanded == b.emptyHanded &&
         (a.act != Act::kWalk || a.from == b.from);
}

std::vector<Puzzle::DeadEnd> Puzzle::deadEnds() const {
  std::vector<DeadEnd> ends;
  if (!complete_ || avoidFights_) return ends;
  for (const Link& link : links_) {
    if (distance_[static_cast<std::size_t>(link.from)] == kNoWay ||
        distance_[static_cast<std::size_t>(link.to)] != kNoWay) {
      continue;
    }
    const bool known = std::any_of(ends.begin(), ends.end(), [&](const DeadEnd& end) {
      return sameMove(end.fatal, link.move);
    });
    if (known) continue;
    DeadEnd end;
    end.fatal = link.move;
    end.path.push_back(link.move);
    for (int at = reachedBy_[static_cast<std::size_t>(link.from)]; at >= 0;
         at = reachedBy_[static_cast<std::size_t>(links_[static_cast<std::size_t>(at)].from)]) {
      end.path.push_back(links_[static_cast<std::size_t>(at)].move);
    }
    std::reverse(end.path.begin(), end.path.end());
    std::string what = describe(link.move);
    if (link.move.emptyHanded) {
      end.leftLying = leavable(decode(*found_[static_cast<std::size_t>(link.from)]));
      std::vector<std::string> left;
      for (int id : end.leftLying) {
        left.push_back("the " + board_.items[static_cast<std::size_t>(id)].name);
      }
      what += " without " + Series(left);
    }
    end.words = what + " leaves " + whyFrom(decode(*found_[static_cast<std::size_t>(link.to)]));
    ends.push_back(std::move(end));
  }
  std::stable_sort(ends.begin(), ends.end(), [](const DeadEnd& a, const DeadEnd& b) {
    return a.path.size() < b.path.size();
  });
  return ends;
}

std::vector<int> Puzzle::towards(const Move& fatal) const {
  std::vector<int> steps(distance_.size(), kNoWay);
  std::vector<int> into;
  for (const Link& link : links_) {
    if (complete_ && sameMove(link.move, fatal) &&
        distance_[static_cast<std::size_t>(link.from)] != kNoWay &&
        distance_[static_cast<std::size_t>(link.to)] == kNoWay) {
      steps[static_cast<std::size_t>(link.from)] = 1;
      into.push_back(link.to);
    }
  }
  spread(&steps);
  // Nothing leads from a dead end back to where a game can still be won, so
  // the spread never reached these.
  for (int n : into) steps[static_cast<std::size_t>(n)] = 0;
  return steps;
}

}  // namespace puzzle
