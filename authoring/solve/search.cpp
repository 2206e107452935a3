#include "authoring/solve/search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <queue>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "authoring/cli/words.h"
#include "sys/text.h"
#include "world/enemy.h"
#include "world/records.h"

namespace authoring::solver {

namespace {

constexpr int kFarAway = 1000;         // the distance of a situation the puzzle does not know
constexpr int kVariantsKept = 3;       // situations kept that differ only in health and chance
constexpr std::size_t kFightEnds = 4;  // ways out of one fight kept
constexpr int kDetour = 3;             // added to the distance of a fight that opens nothing

std::uint64_t PlaceKey(const Play& play, int home) {
  Hasher h;
  h.add(home);
  h.add(play.where);
  h.add(play.pack);
  h.add(play.dropped);
  for (const Foe& foe : play.foes) {
    h.add(foe.health);
    h.add(foe.state);
  }
  h.add(play.opened);
  return h.value();
}

std::uint64_t FullKey(std::uint64_t place, const Play& play) {
  Hasher h;
  h.add(place);
  h.add(play.health);
  h.add(play.drawn);
  return h.value();
}

// Where the player can walk without a fight, a key or a switch.
struct Walk {
  std::vector<int> dist;   // per cell: steps from the start of the walk, -1 not reached
  std::vector<int> from;   // per cell: the cell before it
  std::vector<int> dir;    // per cell: the step that entered it
  std::vector<char> home;  // per cell: the walk can come back from there
  std::vector<int> cells;  // reached, nearest first
  struct Entry {
    int from;     // cell walked from
    int dir;      // the step
    int landing;  // the cell the step ends in (the gem rule may send it on)
  };
  std::vector<Entry> doors;   // steps into locked rooms
  std::vector<Entry> fights;  // steps that end among living enemies
};

class RouteSearch {
 public:
  RouteSearch(const Board& board, Draws& draws, const Puzzle* guide, const Verifier& verify,
              const SearchLimits& limits)
      : board_(board), sim_(board, draws), guide_(guide), verify_(verify), limits_(limits) {}

  // Searches for the dead end `end` instead of the tape.
  void aim(const Puzzle::DeadEnd& end, const TurnsVerifier& verify) {
    target_ = &end;
    towards_ = guide_->towards(end.fatal);
    intoEnd_ = &verify;
  }

  SearchReport run();

 private:
  struct Node {
    Play play;
    int parent = -1;
    PlanStep step;
  };
  struct Ranked {
    int distance;
    int reserve;
    std::size_t id;
    bool operator>(const Ranked& other) const {
      // Nearest the tape first, then the strongest, then the newest.
      return std::tie(distance, other.reserve, other.id) > std::tie(other.distance, reserve, id);
    }
  };
  int reserve(const Play& play) const;
  struct FightEnd {
    Play play;
    std::vector<Command> commands;
    std::array<int, 3> score;  // health, weapons kept, food and drink kept
  };
  void keepEnd(std::vector<FightEnd>* ends, FightEnd end) const;

  // Walking.
  bool enterable(const Play& play, int cell) const;
  void walk(const Play& play, Walk* w) const;
  std::vector<Command> pathTo(const Walk& w, int cell) const;
  bool run(Play* play, const std::vector<Command>& commands, PlanStep* step);

  // Steps.
  bool opensAnything(const Play& play, const Walk& w, int room) const;
  enum class Settled { kSettled, kWon, kFailed };
  void offer(Play play, int parent, PlanStep step);
  Settled settle(Play* play, PlanStep* step, Walk* w);
  void expand(std::size_t id);
  void fights(const Play& play, int parent, const Walk& w);
  void doors(const Play& play, int parent, const Walk& w);
  void switches(const Play& play, int parent, const Walk& w);
  void gems(const Play& play, int parent, const Walk& w);
  void oneWay(const Play& play, int parent, const Walk& w);
  void fatalMove(const Play& play, int parent, const Walk& w);
  void tryFight(const Play& at, int parent, PlanStep step, int healthBefore);
  FightTally& tally(int room, int health);
  void arrive(Play play, int parent, PlanStep step, const std::vector<Command>& last);
  void withPrep(const Play& play, int parent, const PlanStep& step, const std::string& action,
                const std::vector<Command>& last);

  // Fights.
  // One depth-first run through a fight, its choices in one order.
  enum class FightOrder { kBlowsFirst, kWeaponsFirst, kEatFirst };
  struct FightRun {
    FightOrder order = FightOrder::kBlowsFirst;
    std::size_t budget = 0;
    std::unordered_set<std::uint64_t> seen;
    std::vector<Command> commands;
    std::vector<FightEnd> ends;
    bool found = false;  // a way out was found: the run stops
  };
  void fight(const Play& play, FightRun* run);
  std::vector<int> targets(const Play& play, int* danger) const;
  std::vector<Command> fightChoices(const Play& play, FightOrder order) const;
  std::vector<FightEnd> fightEnds(const Play& at);
  int usable(const Play& play, int type, std::vector<Command>* drops = nullptr) const;
  std::vector<Command> unshadow(const Play& play, std::size_t at) const;
  std::string fightWords(const Play& at, const FightEnd& end, int healthBefore) const;

  std::string verify(std::size_t id);
  std::vector<PlanStep> stepsTo(int node) const;
  bool timeUp() const;

  // Aimed at a dead end.
  int guided(const Play& play) const;
  bool mayBeFatal(const Play& play, const Command& command) const;
  bool intoTarget(const Play& before, const Play& after) const;
  bool leadsIn(Play play, std::size_t from, const std::vector<Command>& commands);
  std::vector<Command> shortened(std::vector<Command> commands);
  void reached(const PlanStep& last);

  const Board& board_;
  Simulator sim_;
  const Puzzle* guide_;
  const Verifier& verify_;
  SearchLimits limits_;

  std::vector<Node> nodes_;
  std::vector<int> distances_;        // per node, as the puzzle told
  std::vector<std::size_t> lengths_;  // per node: the commands from the start
  std::priority_queue<Ranked, std::vector<Ranked>, std::greater<>> open_;
  std::unordered_set<std::uint64_t> seen_;
  std::unordered_map<std::uint64_t, int> variants_;
  std::map<int, FightTally> tallies_;
  int penalty_ = 0;  // added to the distance of the situations offered
  std::unordered_map<std::uint64_t, std::vector<std::vector<Command>>> fightCache_;
  SearchReport report_;
  std::chrono::steady_clock::time_point started_;
  bool done_ = false;

  const Puzzle::DeadEnd* target_ = nullptr;  // the dead end aimed at, if any
  std::vector<int> towards_;                 // the puzzle's guide into it
  const TurnsVerifier* intoEnd_ = nullptr;
  int expanding_ = -1;    // the node whose steps are being tried; -1 before the first
  bool probing_ = false;  // commands tried ahead, not taken
};

bool RouteSearch::enterable(const Play& play, int cell) const {
  return board_.at(cell).open && !sim_.isLocked(play, cell) && !sim_.anyAlive(play, cell) &&
         !sim_.gemRuleFires(play, cell);
}

void RouteSearch::walk(const Play& play, Walk* w) const {
  w->dist.assign(kCells, -1);
  w->from.assign(kCells, kNoCell);
  w->dir.assign(kCells, -1);
  w->home.assign(kCells, 0);
  w->cells.clear();
  w->doors.clear();
  w->fights.clear();
  const bool gems = sim_.gemRuleFires(play, kStart);
  w->dist[static_cast<std::size_t>(play.cell)] = 0;
  w->cells.push_back(play.cell);
  for (std::size_t i = 0; i < w->cells.size(); ++i) {
    const int u = w->cells[i];
    for (int dir = 0; dir < 4; ++dir) {
      int v = board_.stepThrough(u, dir);
      if (v == kNoCell) continue;
      if (sim_.isLocked(play, v)) {
        w->doors.push_back({u, dir, v});
        continue;
      }
      if (v == kStart && gems) v = kLanding;  // the gem rule sends the player on
      if (sim_.anyAlive(play, v)) {
        w->fights.push_back({u, dir, v});
        continue;
      }
      if (w->dist[static_cast<std::size_t>(v)] >= 0) continue;
      w->dist[static_cast<std::size_t>(v)] = w->dist[static_cast<std::size_t>(u)] + 1;
      w->from[static_cast<std::size_t>(v)] = u;
      w->dir[static_cast<std::size_t>(v)] = dir;
      w->cells.push_back(v);
    }
  }
  // The cells from which the walk can come back: backwards from its start.
  std::vector<int> queue{play.cell};
  w->home[static_cast<std::size_t>(play.cell)] = 1;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const int v = queue[i];
    std::vector<int> targets;
    if (enterable(play, v)) targets.push_back(v);
    if (v == kLanding && gems && board_.at(kStart).open && !sim_.isLocked(play, kStart)) {
      targets.push_back(kStart);
    }
    for (int target : targets) {
      for (int dir = 0; dir < 4; ++dir) {
        // The room from which exit `dir` leads into the target.
        const Cell before = Neighbour(CellOf(target), OppositeExit(dir));
        if (!OnGrid(before.x, before.y)) continue;
        const int u = CellAt(before);
        if (w->dist[static_cast<std::size_t>(u)] < 0 || w->home[static_cast<std::size_t>(u)] != 0 ||
            board_.stepThrough(u, dir) != target) {
          continue;
        }
        w->home[static_cast<std::size_t>(u)] = 1;
        queue.push_back(u);
      }
    }
  }
}

std::vector<Command> RouteSearch::pathTo(const Walk& w, int cell) const {
  std::vector<Command> path;
  for (int c = cell; w.from[static_cast<std::size_t>(c)] != kNoCell;
       c = w.from[static_cast<std::size_t>(c)]) {
    Command step;
    step.verb = Verb::kMove;
    step.dir = static_cast<std::int8_t>(w.dir[static_cast<std::size_t>(c)]);
    path.push_back(step);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// Carries the commands out; false when one fails or the player dies.
// Aimed at a dead end, the command that makes its fatal move ends the route
// there (and the step with it).
bool RouteSearch::run(Play* play, const std::vector<Command>& commands, PlanStep* step) {
  for (const Command& command : commands) {
    ++report_.turns;
    const bool fatal = mayBeFatal(*play, command);
    const Play before = fatal ? *play : Play{};
    const Outcome outcome = sim_.apply(play, command);
    step->commands.push_back(command);
    if (outcome == Outcome::kInvalid || outcome == Outcome::kDied) return false;
    if (fatal && intoTarget(before, *play)) {
      reached(*step);
      return false;
    }
  }
  return true;
}

// Takes up everything the player can walk to and back from.
RouteSearch::Settled RouteSearch::settle(Play* play, PlanStep* step, Walk* w) {
  walk(*play, w);
  std::vector<std::string> told;
  for (bool more = true; more;) {
    more = false;
    for (int cell : w->cells) {
      if (w->home[static_cast<std::size_t>(cell)] == 0) continue;
      std::vector<int> items = sim_.floorItems(*play, cell);
      if (target_ != nullptr) {
        std::erase_if(items, [&](int id) {
          return std::find(target_->leftLying.begin(), target_->leftLying.end(), id) !=
                 target_->leftLying.end();
        });
      }
      if (items.empty()) continue;
      if (!run(play, pathTo(*w, cell), step)) return Settled::kFailed;
      std::vector<std::string> names;
      // The tape first: nothing else matters once it is held.
      std::vector<int> order = items;
      std::stable_partition(order.begin(), order.end(), [&](int id) {
        return board_.items[static_cast<std::size_t>(id)].tape;
      });
      for (int id : order) {
        Command get;
        get.verb = Verb::kGet;
        get.item = static_cast<std::int16_t>(id);
        ++report_.turns;
        step->commands.push_back(get);
        names.push_back(board_.items[static_cast<std::size_t>(id)].name);
        const Outcome outcome = sim_.apply(play, get);
        if (outcome == Outcome::kWon) {
          told.push_back("get " + Series(names) + " in " + PlaceName(board_, cell));
          step->words.insert(step->words.end(), told.begin(), told.end());
          return Settled::kWon;
        }
        if (outcome != Outcome::kGoesOn) return Settled::kFailed;
      }
      told.push_back("get " + Series(names) + " in " + PlaceName(board_, cell));
      walk(*play, w);  // from where the player now stands
      more = true;
      break;
    }
  }
  step->words.insert(step->words.end(), told.begin(), told.end());
  return Settled::kSettled;
}

// A new situation: takes up what lies within reach, then queues it unless it
// was seen, is a dead end, or too many like it are queued already.
void RouteSearch::offer(Play play, int parent, PlanStep step) {
  if (done_) return;
  Walk w;
  const Settled settled = sim_.holdsTape(play) ? Settled::kWon : settle(&play, &step, &w);
  if (settled == Settled::kFailed) return;
  if (settled == Settled::kWon) {
    if (target_ != nullptr) return;  // a game won is no dead end
    distances_.push_back(0);
    lengths_.push_back(0);
    nodes_.push_back({std::move(play), parent, std::move(step)});
    const std::string failure = verify(nodes_.size() - 1);
    if (failure.empty()) done_ = true;
    return;
  }
  int home = play.cell;
  for (int cell : w.cells) {
    if (w.home[static_cast<std::size_t>(cell)] != 0) home = std::min(home, cell);
  }
  const std::uint64_t place = PlaceKey(play, home);
  if (!seen_.insert(FullKey(place, play)).second) return;
  if (++variants_[place] > kVariantsKept) return;
  int distance = kFarAway;
  if (guide_ != nullptr) {
    distance = guided(play);
    if (distance == Puzzle::kNoWay) return;
    // A situation the puzzle never met (the route went where the puzzle saw
    // no gain) is taken as far as the one it came from.
    if (distance == Puzzle::kUnknown)
      distance = parent >= 0 ? distances_[static_cast<std::size_t>(parent)] : kFarAway;
  }
  // Into a dead end, the shortest route counts, not the strongest.
  const std::size_t length =
      (parent >= 0 ? lengths_[static_cast<std::size_t>(parent)] : 0) + step.commands.size();
  const int rank = target_ != nullptr ? -static_cast<int>(length) : reserve(play);
  open_.push({distance + penalty_, rank, nodes_.size()});
  distances_.push_back(distance);
  lengths_.push_back(length);
  nodes_.push_back({std::move(play), parent, std::move(step)});
}

// What the player has to fight with: health, and what a weapon or a meal is
// roughly worth in a fight.
int RouteSearch::reserve(const Play& play) const {
  constexpr int kWorth = 300;
  int total = play.health;
  for (std::int16_t id : play.pack) {
    const int type = board_.items[static_cast<std::size_t>(id)].type;
    if (type == ITEM_WEAPON || type == ITEM_FOOD || type == ITEM_DRINK) total += kWorth;
  }
  return total;
}

// An item of that type in the pack that its name picks. With `drops`, also
// one whose name an item before it in the pack shares: `drops` then puts
// those down first. Gems (a key may be named Ruby) only when nothing else
// will do.
int RouteSearch::usable(const Play& play, int type, std::vector<Command>* drops) const {
  int best = -1;
  std::size_t bestCost = SIZE_MAX;
  std::vector<Command> bestDrops;
  for (std::size_t i = 0; i < play.pack.size(); ++i) {
    const BoardItem& item = board_.items[static_cast<std::size_t>(play.pack[i])];
    if (item.type != type) continue;
    std::vector<Command> before = unshadow(play, i);
    if (!before.empty() && drops == nullptr) continue;
    const std::size_t cost = before.size() + (item.gem >= 0 ? kCells : 0);
    if (cost < bestCost) {
      best = play.pack[i];
      bestCost = cost;
      bestDrops = std::move(before);
    }
  }
  if (drops != nullptr) *drops = std::move(bestDrops);
  return best;
}

// The commands that put down the items before place `at` of the pack that
// share its item's name, so that the name then picks that item.
std::vector<Command> RouteSearch::unshadow(const Play& play, std::size_t at) const {
  const std::string& name = board_.items[static_cast<std::size_t>(play.pack[at])].name;
  std::vector<Command> drops;
  for (std::size_t j = 0; j < at; ++j) {
    const std::int16_t other = play.pack[j];
    if (!SameText(board_.items[static_cast<std::size_t>(other)].name, name)) continue;
    Command drop;
    drop.verb = Verb::kDrop;
    drop.item = other;
    drops.push_back(drop);
  }
  return drops;
}

// The living enemies of the player's room, the most dangerous first, then
// the weakest; `danger` is the most their next attacks can take.
std::vector<int> RouteSearch::targets(const Play& play, int* danger) const {
  std::vector<int> alive;
  *danger = 0;
  for (int id : board_.at(play.cell).enemies) {
    if (play.foes[static_cast<std::size_t>(id)].state != EN_ALIVE) continue;
    alive.push_back(id);
    const Enemy& e = board_.enemies[static_cast<std::size_t>(id)].record;
    if (e.hitPer * 99.0 > HIT_THRESHOLD) *danger += e.strength + 4;
  }
  std::sort(alive.begin(), alive.end(), [&](int a, int b) {
    const Enemy& ea = board_.enemies[static_cast<std::size_t>(a)].record;
    const Enemy& eb = board_.enemies[static_cast<std::size_t>(b)].record;
    const double da = ea.strength * ea.hitPer;
    const double db = eb.strength * eb.hitPer;
    if (da != db) return da > db;
    return play.foes[static_cast<std::size_t>(a)].health <
           play.foes[static_cast<std::size_t>(b)].health;
  });
  return alive;
}

// The commands worth trying in one turn of a fight, in the order's order:
// the tape if it lies there (it ends the game, fight or not), blows at the
// two first targets bare-handed or with a weapon, a weapon or food from the
// floor, and eating only when the next attacks could kill.
std::vector<Command> RouteSearch::fightChoices(const Play& play, FightOrder order) const {
  std::vector<Command> choices;
  const auto add = [&](Verb verb, int item, int slot) {
    Command c;
    c.verb = verb;
    c.item = static_cast<std::int16_t>(item);
    c.slot = static_cast<std::int8_t>(slot);
    choices.push_back(c);
  };
  int danger = 0;
  const std::vector<int> alive = targets(play, &danger);
  const int weapon = usable(play, ITEM_WEAPON);
  int food = usable(play, ITEM_FOOD);
  Verb eat = Verb::kEat;
  if (food < 0) {
    food = usable(play, ITEM_DRINK);
    eat = Verb::kDrink;
  }
  const std::vector<int> floor = sim_.floorItems(play, play.cell);
  for (int id : floor) {
    if (board_.items[static_cast<std::size_t>(id)].tape) {
      add(Verb::kGet, id, -1);
      break;
    }
  }
  const bool hungry = food >= 0 && play.health <= danger;
  if (hungry && order == FightOrder::kEatFirst) add(eat, food, -1);
  for (std::size_t t = 0; t < alive.size() && t < 2; ++t) {
    const int slot = board_.enemies[static_cast<std::size_t>(alive[t])].slot;
    const bool armedFirst = order == FightOrder::kWeaponsFirst;
    if (armedFirst && weapon >= 0) add(Verb::kThrowAt, weapon, slot);
    add(Verb::kHit, -1, slot);
    if (!armedFirst && weapon >= 0) add(Verb::kThrowAt, weapon, slot);
  }
  for (int id : floor) {
    const BoardItem& item = board_.items[static_cast<std::size_t>(id)];
    if ((item.type == ITEM_WEAPON || item.type == ITEM_FOOD || item.type == ITEM_DRINK) &&
        sim_.floorMatch(play, play.cell, item.name) == id) {
      add(Verb::kGet, id, -1);
      break;
    }
  }
  if (hungry && order != FightOrder::kEatFirst) add(eat, food, -1);
  return choices;
}

void RouteSearch::fight(const Play& play, FightRun* run) {
  if (run->budget == 0 || run->found || done_) return;
  Hasher h;
  for (int id : board_.at(play.cell).enemies) h.add(play.foes[static_cast<std::size_t>(id)]);
  h.add(play.health);
  h.add(play.drawn);
  h.add(play.pack);
  if (!run->seen.insert(h.value()).second) return;
  for (const Command& choice : fightChoices(play, run->order)) {
    if (run->budget == 0 || run->found || done_) return;
    --run->budget;
    ++report_.turns;
    Play next = play;
    const Outcome outcome = sim_.apply(&next, choice);
    if (outcome == Outcome::kInvalid || outcome == Outcome::kDied) continue;
    run->commands.push_back(choice);
    if (outcome == Outcome::kWon || !sim_.anyAlive(next, next.cell)) {
      run->ends.push_back({std::move(next), run->commands, {}});
      run->found = true;
    } else {
      fight(next, run);
    }
    run->commands.pop_back();
  }
}

// Ways out of the fight the player has just walked into: the first found
// with bare hands first, the first with weapons first, and the first that
// eats as soon as the next attacks could kill. A fight met again
// the same way (same enemies, health, random numbers and pack) is not fought
// out again: its ways out are played once more from the cache.
std::vector<RouteSearch::FightEnd> RouteSearch::fightEnds(const Play& at) {
  Hasher h;
  h.add(at.cell);
  for (int id : board_.at(at.cell).enemies) h.add(at.foes[static_cast<std::size_t>(id)]);
  h.add(at.health);
  h.add(at.drawn);
  h.add(at.pack);
  std::vector<FightEnd> ends;
  const auto cached = fightCache_.find(h.value());
  if (cached != fightCache_.end()) {
    for (const std::vector<Command>& commands : cached->second) {
      Play play = at;
      PlanStep replayed;
      if (run(&play, commands, &replayed)) ends.push_back({std::move(play), commands, {}});
    }
    return ends;
  }
  for (FightOrder order :
       {FightOrder::kBlowsFirst, FightOrder::kWeaponsFirst, FightOrder::kEatFirst}) {
    FightRun attempt;
    attempt.order = order;
    attempt.budget = limits_.fightTurns / 3;
    fight(at, &attempt);
    for (FightEnd& end : attempt.ends) keepEnd(&ends, std::move(end));
  }
  std::vector<std::vector<Command>>& remembered = fightCache_[h.value()];
  for (const FightEnd& end : ends) remembered.push_back(end.commands);
  return ends;
}

// Keeps the ways out of a fight that no other beats in health, weapons kept
// and food kept.
void RouteSearch::keepEnd(std::vector<FightEnd>* ends, FightEnd end) const {
  end.score = {end.play.health, 0, 0};
  for (std::int16_t id : end.play.pack) {
    const int type = board_.items[static_cast<std::size_t>(id)].type;
    if (type == ITEM_WEAPON) ++end.score[1];
    if (type == ITEM_FOOD || type == ITEM_DRINK) ++end.score[2];
  }
  const auto covers = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return a[0] >= b[0] && a[1] >= b[1] && a[2] >= b[2];
  };
  // Holding the tape ends the game: nothing beats that.
  if (!ends->empty() && sim_.holdsTape(ends->front().play)) return;
  if (sim_.holdsTape(end.play)) ends->clear();
  for (const FightEnd& other : *ends) {
    if (covers(other.score, end.score)) return;
  }
  std::erase_if(*ends, [&](const FightEnd& other) { return covers(end.score, other.score); });
  ends->push_back(std::move(end));
}

std::string RouteSearch::fightWords(const Play& at, const FightEnd& end, int healthBefore) const {
  const int room = at.cell;
  std::vector<int> alive;
  for (int id : board_.at(room).enemies) {
    if (at.foes[static_cast<std::size_t>(id)].state == EN_ALIVE) alive.push_back(id);
  }
  std::vector<std::string> blows;
  for (const Command& c : end.commands) {
    const std::string slot = std::to_string(c.slot);
    std::string blow;
    switch (c.verb) {
      case Verb::kHit:
        blow = "hit " + slot;
        break;
      case Verb::kThrowAt:
        blow = "throw " + board_.items[static_cast<std::size_t>(c.item)].name + " at " + slot;
        break;
      case Verb::kEat:
      case Verb::kDrink:
        blow = std::string(c.verb == Verb::kEat ? "eat " : "drink ") +
               board_.items[static_cast<std::size_t>(c.item)].name;
        break;
      default:  // the only other command of a fight: kGet, of the tape or a floor item
        blow = "get " + board_.items[static_cast<std::size_t>(c.item)].name;
        break;
    }
    if (!blows.empty() && blows.back().rfind(blow, 0) == 0) {
      // "hit 0 x3": repeats counted
      const std::size_t mark = blows.back().find(" x");
      const int times = mark == std::string::npos ? 1 : std::stoi(blows.back().substr(mark + 2));
      blows.back() = blow + " x" + std::to_string(times + 1);
    } else {
      blows.push_back(blow);
    }
  }
  std::string text;
  for (const std::string& b : blows) text += (text.empty() ? "" : ", ") + b;
  return "fight " + EnemyNames(board_, alive) + " in " + PlaceName(board_, room) + ": " + text +
         " (health " + std::to_string(healthBefore) + " -> " + std::to_string(end.play.health) +
         ")";
}

// The player has just arrived among living enemies, alive after their first
// attacks: every way out of the fight that was found becomes a situation.
// Counts one more fight in `room`, entered with `health`.
FightTally& RouteSearch::tally(int room, int health) {
  FightTally& counted = tallies_[room];
  counted.cell = room;
  ++counted.tried;
  counted.mostHealth = std::max(counted.mostHealth, health);
  return counted;
}

void RouteSearch::tryFight(const Play& at, int parent, PlanStep step, int healthBefore) {
  FightTally& counted = tally(at.cell, healthBefore);
  std::vector<FightEnd> ends = fightEnds(at);
  if (ends.empty()) return;
  ++counted.won;
  std::vector<FightEnd> best = std::move(ends);
  std::sort(best.begin(), best.end(),
            [](const FightEnd& a, const FightEnd& b) { return a.play.health > b.play.health; });
  if (best.size() > kFightEnds) best.resize(kFightEnds);
  for (FightEnd& e : best) {
    PlanStep next = step;
    next.words.push_back(fightWords(at, e, healthBefore));
    next.commands.insert(next.commands.end(), e.commands.begin(), e.commands.end());
    offer(std::move(e.play), parent, std::move(next));
  }
}

// Carries out the last commands of a step; a fight on arrival is fought.
void RouteSearch::arrive(Play play, int parent, PlanStep step, const std::vector<Command>& last) {
  const int health = play.health;
  if (!run(&play, last, &step)) {
    // Killed by the first attacks in a room: a fight lost too.
    if (play.health <= 0 && sim_.anyAlive(play, play.cell)) tally(play.cell, health);
    return;
  }
  if (sim_.anyAlive(play, play.cell)) {
    tryFight(play, parent, std::move(step), health);
  } else {
    offer(std::move(play), parent, std::move(step));
  }
}

// As arrive, once as the player stands and, when the last commands lead into
// a fight and health is short, once after eating or drinking first.
// `action` tells the last commands in words.
void RouteSearch::withPrep(const Play& play, int parent, const PlanStep& step,
                           const std::string& action, const std::vector<Command>& last) {
  PlanStep plain = step;
  if (!action.empty()) plain.words.push_back(action);
  arrive(play, parent, std::move(plain), last);
  if (play.health >= FULL_HEALTH || done_) return;
  Play probe = play;
  PlanStep scratch;
  probing_ = true;
  const bool alive = run(&probe, last, &scratch);
  probing_ = false;
  const bool fightAhead = alive ? sim_.anyAlive(probe, probe.cell) : probe.health <= 0;
  if (!fightAhead) return;
  for (const auto& [type, verb] :
       {std::pair{ITEM_FOOD, Verb::kEat}, std::pair{ITEM_DRINK, Verb::kDrink}}) {
    std::vector<Command> meal;
    const int id = usable(play, type, &meal);
    if (id < 0) continue;
    Command eat;
    eat.verb = verb;
    eat.item = static_cast<std::int16_t>(id);
    meal.push_back(eat);
    Play fed = play;
    PlanStep prepared = step;
    if (!run(&fed, meal, &prepared)) continue;
    prepared.words.push_back(std::string(verb == Verb::kEat ? "eat " : "drink ") +
                             board_.items[static_cast<std::size_t>(id)].name + " (health " +
                             std::to_string(play.health) + " -> " + std::to_string(FULL_HEALTH) +
                             ")");
    if (!action.empty()) prepared.words.push_back(action);
    arrive(std::move(fed), parent, std::move(prepared), last);
    return;
  }
}

// Whether winning the fight in `room` gives the player anything: what lies
// or stands there, or a way on to a room the walk does not reach.
bool RouteSearch::opensAnything(const Play& play, const Walk& w, int room) const {
  const BoardCell& here = board_.at(room);
  if (here.switchJob != 0 || !sim_.floorItems(play, room).empty()) return true;
  for (int dir = 0; dir < 4; ++dir) {
    const int next = board_.stepThrough(room, dir);
    if (next != kNoCell && w.dist[static_cast<std::size_t>(next)] < 0) return true;
  }
  return false;
}

// One way into each room: the nearest. The walk finds its steps from the
// nearest cells first, so the first step into a room is kept.
std::map<int, Walk::Entry> Nearest(const std::vector<Walk::Entry>& entries) {
  std::map<int, Walk::Entry> nearest;
  for (const Walk::Entry& e : entries) nearest.emplace(e.landing, e);
  return nearest;
}

// Every step worth taking from a situation.
void RouteSearch::expand(std::size_t id) {
  const Play play = nodes_[id].play;
  const int parent = static_cast<int>(id);
  expanding_ = parent;
  Walk w;
  walk(play, &w);
  if (target_ != nullptr) {
    fatalMove(play, parent, w);
    if (done_) return;
  }
  for (const auto& steps : {&RouteSearch::fights, &RouteSearch::doors, &RouteSearch::switches,
                            &RouteSearch::gems, &RouteSearch::oneWay}) {
    (this->*steps)(play, parent, w);
    if (done_) return;
  }
}

// Into the fights next door. One that only stands in the way of rooms the
// player can walk to anyway is a detour: tried only when nothing better is
// left, since all it changes is how later fights go.
void RouteSearch::fights(const Play& play, int parent, const Walk& w) {
  for (const auto& [room, e] : Nearest(w.fights)) {
    PlanStep step;
    Play at = play;
    if (!run(&at, pathTo(w, e.from), &step)) continue;
    Command in;
    in.verb = Verb::kMove;
    in.dir = static_cast<std::int8_t>(e.dir);
    penalty_ = opensAnything(play, w, room) ? 0 : kDetour;
    withPrep(at, parent, step, "", {in});
    penalty_ = 0;
    if (done_) return;
  }
}

// Locked doors opened with a key, and the locked room the player was sent
// into.
void RouteSearch::doors(const Play& play, int parent, const Walk& w) {
  std::vector<Command> unshadow;  // puts down what shares the key's name
  const int key = usable(play, ITEM_KEY, &unshadow);
  if (key < 0) return;
  const std::string& keyName = board_.items[static_cast<std::size_t>(key)].name;
  for (const auto& [room, e] : Nearest(w.doors)) {
    if (!opensAnything(play, w, room)) continue;  // it would only take the key
    PlanStep step;
    Play at = play;
    Command open;
    open.verb = Verb::kMoveUnlock;
    open.dir = static_cast<std::int8_t>(e.dir);
    open.item = static_cast<std::int16_t>(key);
    if (!run(&at, pathTo(w, e.from), &step) || !run(&at, unshadow, &step) ||
        !run(&at, {open}, &step)) {
      continue;  // a safeguard: each of these commands was chosen as valid here
    }
    step.words.push_back("unlock " + PlaceName(board_, room) + " with " + keyName + " from " +
                         PlaceName(board_, e.from));
    offer(std::move(at), parent, std::move(step));
    if (done_) return;
  }
  if (sim_.isLocked(play, play.cell) && board_.at(play.cell).open &&
      board_.at(play.cell).lock >= 0) {
    PlanStep step;
    Play at = play;
    Command open;
    open.verb = Verb::kUnlockHere;
    open.item = static_cast<std::int16_t>(key);
    if (run(&at, unshadow, &step) && run(&at, {open}, &step)) {
      step.words.push_back("unlock " + PlaceName(board_, play.cell) + ", where you stand, with " +
                           keyName);
      offer(std::move(at), parent, std::move(step));
    }
  }
}

// Every switch within reach that does something: an unlock switch whose
// room is still locked, a warp switch.
void RouteSearch::switches(const Play& play, int parent, const Walk& w) {
  for (int cell : w.cells) {
    const BoardCell& room = board_.at(cell);
    if (room.switchJob == 0 || room.switchTarget == kNoCell) continue;
    const int target = room.switchTarget;
    if (room.switchJob == SW_JOB_UNLOCK &&
        !(board_.at(target).open && board_.at(target).lock >= 0 && sim_.isLocked(play, target))) {
      continue;
    }
    PlanStep step;
    Play at = play;
    if (!run(&at, pathTo(w, cell), &step)) continue;
    const std::string action =
        "throw the switch in " + PlaceName(board_, cell) +
        (room.switchJob == SW_JOB_UNLOCK ? ": it unlocks " : ": it sends you to ") +
        PlaceName(board_, target);
    Command pull;
    pull.verb = Verb::kSwitch;
    withPrep(at, parent, step, action, {pull});
    if (done_) return;
  }
}

// The gems brought together on the start cell: the last one dropped sends
// the player on.
void RouteSearch::gems(const Play& play, int parent, const Walk& w) {
  if (w.dist[kStart] < 0 || sim_.gemRuleFires(play, kStart)) return;
  std::vector<Command> drops;
  std::vector<std::string> names;
  GemSet have = sim_.gemsOn(play, kStart);
  for (std::int16_t item : play.pack) {
    const BoardItem& it = board_.items[static_cast<std::size_t>(item)];
    if (it.gem < 0 || have.test(static_cast<std::size_t>(it.gem)) ||
        sim_.packMatch(play, it.name) != item) {
      continue;
    }
    have.set(static_cast<std::size_t>(it.gem));
    Command drop;
    drop.verb = Verb::kDrop;
    drop.item = item;
    drops.push_back(drop);
    names.push_back(it.name);
  }
  if (!have.all() || drops.empty()) return;
  PlanStep step;
  Play at = play;
  const std::vector<Command> early(drops.begin(), drops.end() - 1);
  if (!run(&at, pathTo(w, kStart), &step) || !run(&at, early, &step)) return;
  const std::string action = "drop " + Series(names) + " in " + PlaceName(board_, kStart) +
                             ": the gems send you to " + PlaceName(board_, kLanding);
  withPrep(at, parent, step, action, {drops.back()});
}

// Items the player can walk to but not back from.
void RouteSearch::oneWay(const Play& play, int parent, const Walk& w) {
  for (int cell : w.cells) {
    if (w.home[static_cast<std::size_t>(cell)] != 0 || sim_.floorItems(play, cell).empty()) {
      continue;
    }
    PlanStep step;
    Play at = play;
    if (!run(&at, pathTo(w, cell), &step)) continue;
    step.words.push_back("walk to " + PlaceName(board_, cell) + ", with no way back");
    offer(std::move(at), parent, std::move(step));
    if (done_) return;
  }
}

std::vector<PlanStep> RouteSearch::stepsTo(int node) const {
  std::vector<PlanStep> steps;
  for (int n = node; n >= 0; n = nodes_[static_cast<std::size_t>(n)].parent) {
    steps.push_back(nodes_[static_cast<std::size_t>(n)].step);
  }
  std::reverse(steps.begin(), steps.end());
  return steps;
}

std::string RouteSearch::verify(std::size_t id) {
  std::vector<PlanStep> steps = stepsTo(static_cast<int>(id));
  ++report_.replays;
  if (!verify_(ScriptOf(board_, steps))) {
    ++report_.replaysLost;
    return "the replay did not reach the ending";
  }
  report_.steps = std::move(steps);
  report_.found = true;
  return "";
}

// Straight into the dead end aimed at when its fatal move is at hand: the
// one-way step from its room, or its door opened with the key its words
// name. (Its switch and its gems are among every step's own.)
void RouteSearch::fatalMove(const Play& play, int parent, const Walk& w) {
  const Puzzle::Move& fatal = target_->fatal;
  PlanStep step;
  Play at = play;
  Command last;
  if (fatal.act == Puzzle::Act::kWalk) {
    if (w.dist[static_cast<std::size_t>(fatal.from)] < 0) return;
    last.verb = Verb::kMove;
    for (int dir = 0; dir < 4; ++dir) {
      if (board_.stepThrough(fatal.from, dir) == fatal.cell)
        last.dir = static_cast<std::int8_t>(dir);
    }
    if (!run(&at, pathTo(w, fatal.from), &step)) return;
  } else if (fatal.act == Puzzle::Act::kOpen) {
    const auto held = std::find(play.pack.begin(), play.pack.end(), fatal.key);
    if (held == play.pack.end()) return;
    last.item = static_cast<std::int16_t>(fatal.key);
    std::vector<Command> path;
    if (play.cell == fatal.cell) {
      last.verb = Verb::kUnlockHere;
    } else {
      const std::map<int, Walk::Entry> doors = Nearest(w.doors);
      const auto door = doors.find(fatal.cell);
      if (door == doors.end()) return;
      path = pathTo(w, door->second.from);
      last.verb = Verb::kMoveUnlock;
      last.dir = static_cast<std::int8_t>(door->second.dir);
    }
    const std::vector<Command> drops =
        unshadow(play, static_cast<std::size_t>(held - play.pack.begin()));
    path.insert(path.end(), drops.begin(), drops.end());
    if (!run(&at, path, &step)) return;
  } else {
    return;
  }
  arrive(std::move(at), parent, std::move(step), {last});
}

int RouteSearch::guided(const Play& play) const {
  return target_ != nullptr ? guide_->distance(play, towards_) : guide_->distance(play);
}

// Whether `command`, carried out on `play`, may be the fatal move of the dead
// end aimed at.
bool RouteSearch::mayBeFatal(const Play& play, const Command& command) const {
  if (target_ == nullptr || probing_) return false;
  const Puzzle::Move& fatal = target_->fatal;
  switch (fatal.act) {
    case Puzzle::Act::kOpen:
      return (command.verb == Verb::kMoveUnlock &&
              board_.stepThrough(play.cell, command.dir) == fatal.cell) ||
             (command.verb == Verb::kUnlockHere && play.cell == fatal.cell);
    case Puzzle::Act::kSwitch:
      return command.verb == Verb::kSwitch && play.cell == fatal.cell;
    case Puzzle::Act::kGems:
      return command.verb == Verb::kDrop && play.cell == kStart;
    case Puzzle::Act::kWalk:
      break;
  }
  return command.verb == Verb::kMove && play.cell == fatal.from &&
         board_.stepThrough(play.cell, command.dir) == fatal.cell;
}

// The fatal move made: from a game that could still be won into one that
// no longer can (a drop of a gem only when the gem rule fired).
bool RouteSearch::intoTarget(const Play& before, const Play& after) const {
  if (target_->fatal.act == Puzzle::Act::kGems && after.cell != kLanding) return false;
  return guide_->distance(before) != Puzzle::kNoWay && guide_->distance(after) == Puzzle::kNoWay;
}

// Whether `commands` from the one at `from` on, carried out on `play`, all
// go on and the last makes the fatal move.
bool RouteSearch::leadsIn(Play play, std::size_t from, const std::vector<Command>& commands) {
  for (std::size_t i = from; i + 1 < commands.size(); ++i) {
    if (sim_.apply(&play, commands[i]) != Outcome::kGoesOn) return false;
  }
  const Play before = play;
  return sim_.apply(&play, commands.back()) == Outcome::kGoesOn && intoTarget(before, play);
}

// A route into the dead end without the detours that only took up what
// nothing on it needed: each `get` of an item that is no key or gem is left
// out where the route still leads in without it (the fights after it going
// as simulated), and then each step there and straight back, with the blows
// struck there.
std::vector<Command> RouteSearch::shortened(std::vector<Command> commands) {
  const auto keyOrGem = [&](int id) {
    const BoardItem& item = board_.items[static_cast<std::size_t>(id)];
    return item.type == ITEM_KEY || item.gem >= 0;
  };
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<Play> before(commands.size());  // the game before each command
    Play play;
    sim_.start(&play);
    for (std::size_t i = 0; i < commands.size(); ++i) {
      before[i] = play;
      sim_.apply(&play, commands[i]);
    }
    // Backwards, so that what goes before a command left out stays as it was.
    for (std::size_t i = commands.size() - 1; i-- > 0;) {
      const Command& c = commands[i];
      std::size_t span = 0;
      if (c.verb == Verb::kGet && !keyOrGem(c.item)) {
        span = 1;
      } else if (c.verb == Verb::kMove) {
        std::size_t back = i + 1;
        while (back < commands.size() &&
               (commands[back].verb == Verb::kHit || commands[back].verb == Verb::kThrowAt)) {
          ++back;
        }
        if (back + 1 < commands.size() && commands[back].verb == Verb::kMove &&
            commands[back].dir == OppositeExit(c.dir)) {
          span = back + 1 - i;
        }
      }
      if (span == 0) continue;
      std::vector<Command> without = commands;
      without.erase(without.begin() + static_cast<std::ptrdiff_t>(i),
                    without.begin() + static_cast<std::ptrdiff_t>(i + span));
      if (!leadsIn(before[i], i, without)) continue;
      commands = std::move(without);
      changed = true;
    }
  }
  return commands;
}

// The route into the dead end ends with `last`, the step that the node being
// expanded was taking: it counts, shortened or else as it is, once the game
// has played it.
void RouteSearch::reached(const PlanStep& last) {
  PlanStep whole;
  for (const PlanStep& step : stepsTo(expanding_)) {
    whole.commands.insert(whole.commands.end(), step.commands.begin(), step.commands.end());
  }
  whole.commands.insert(whole.commands.end(), last.commands.begin(), last.commands.end());
  PlanStep shorter;
  shorter.commands = shortened(whole.commands);
  std::vector<PlanStep> tries{shorter};
  if (shorter.commands.size() != whole.commands.size()) tries.push_back(whole);
  for (PlanStep& tried : tries) {
    ++report_.replays;
    if ((*intoEnd_)(TurnsOf(board_, {tried}))) {
      report_.steps = {std::move(tried)};
      report_.found = true;
      done_ = true;
      return;
    }
    ++report_.replaysLost;
  }
}

bool RouteSearch::timeUp() const {
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started_;
  return spent.count() > limits_.maxSeconds;
}

SearchReport RouteSearch::run() {
  started_ = std::chrono::steady_clock::now();
  Play play;
  PlanStep first;
  if (sim_.start(&play) == Outcome::kGoesOn) {
    if (sim_.anyAlive(play, play.cell)) {
      tryFight(play, -1, std::move(first), FULL_HEALTH);
    } else {
      offer(std::move(play), -1, std::move(first));
    }
  }
  while (!done_ && !open_.empty()) {
    if (report_.situations >= limits_.maxSituations || timeUp()) break;
    const std::size_t id = open_.top().id;
    open_.pop();
    ++report_.situations;
    expand(id);
  }
  report_.exhausted = !done_ && open_.empty();
  report_.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  for (const auto& [cell, tally] : tallies_) report_.fights.push_back(tally);
  // The fights never won first, then the most tried.
  std::sort(report_.fights.begin(), report_.fights.end(),
            [](const FightTally& a, const FightTally& b) {
              return std::make_tuple(a.won == 0, a.tried) > std::make_tuple(b.won == 0, b.tried);
            });
  return report_;
}

}  // namespace

SearchReport SearchRoute(const Board& board, Draws& draws, const Puzzle* guide,
                         const Verifier& verify, const SearchLimits& limits) {
  RouteSearch search(board, draws, guide, verify, limits);
  return search.run();
}

SearchReport SearchDeadEnd(const Board& board, Draws& draws, const Puzzle& puzzle,
                           const Puzzle::DeadEnd& end, const TurnsVerifier& verify,
                           const SearchLimits& limits) {
  const Verifier noWin;  // never asked: a won game is dropped on the way
  RouteSearch search(board, draws, &puzzle, noWin, limits);
  search.aim(end, verify);
  return search.run();
}

std::string NoRouteReason(const Board& board, const SearchReport& report, bool puzzleTooBig) {
  std::string text =
      std::string("no winning route was found ") +
      (report.exhausted ? "(every route the search knows was tried: " : "within the limits (") +
      Plural(report.situations, "step", "steps") + " in " +
      std::to_string(static_cast<long>(report.seconds * 1000)) + " ms, " +
      Plural(report.turns, "turn", "turns") + " simulated";
  if (report.replays > 0) {
    text += ", " + Plural(report.replays, "candidate script", "candidate scripts") +
            " replayed in the game, " + std::to_string(report.replaysLost) + " of them lost";
  }
  text += ")";
  if (puzzleTooBig) text += "; the world has too many situations to rule out a dead end";
  std::size_t told = 0;
  for (const FightTally& tally : report.fights) {
    if (told++ == 3) break;
    const std::string who =
        EnemyNames(board, board.at(tally.cell).enemies) + " in " + PlaceName(board, tally.cell);
    if (tally.won == 0) {
      text += "; the fight with " + who + " was never won (" + Plural(tally.tried, "try", "tries") +
              ", with up to " + std::to_string(tally.mostHealth) + " health)";
    } else {
      text += "; the fight with " + who + " was won " + std::to_string(tally.won) + " of " +
              std::to_string(tally.tried) + " times";
    }
  }
  return text;
}

std::string ScriptOf(const Board& board, const std::vector<PlanStep>& steps) {
  std::string script;
  for (const std::string& turn : TurnsOf(board, steps)) script += turn;
  return script + "\n\n";  // the ending's two waits
}

std::vector<std::string> TurnsOf(const Board& board, const std::vector<PlanStep>& steps) {
  std::vector<std::string> turns;
  for (const PlanStep& step : steps) {
    for (const Command& command : step.commands) turns.push_back(CommandText(board, command));
  }
  return turns;
}

}  // namespace authoring::solver
