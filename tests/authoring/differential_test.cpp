// The solver's simulator against the game. Random small worlds around the
// start and random command scripts, each played turn by turn in the real
// game (in this process) and in the simulator (authoring/solve/board.h):
// after every turn both must agree on the player's cell, health and pack,
// the items on every floor, every enemy, every lock a player can stand at,
// how many random numbers were drawn and whether the game goes on; and every
// room the game's player stands in must lie in check's reach
// (authoring/model/model.h). A failure names the case's seed, its world and
// its script; set DUSK_DIFF_SEED to play that case alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/model/model.h"
#include "authoring/solve/board.h"
#include "engine_play.h"
#include "scratch_folder.h"
#include "sys/text.h"
#include "world/list.h"
#include "world/room.h"
#include "world/rules.h"
#include "world/world.h"

namespace {

using namespace authoring::solver;

constexpr int kCases = 400;  // each one-line rule change tried was caught within 83
constexpr int kTurns = 40;
constexpr std::uint32_t kFirstSeed = 1;

// The cells a world is made of: a 4 x 4 block around the start, and the
// gem rule's landing.
constexpr int kLowX = 22;
constexpr int kLowY = 22;
constexpr int kSide = 4;
constexpr GridCell kFarRock{30, 30};  // rock a warp may aim at

struct PoolItem {
  const char* name;
  char letter;
};
// Names that matter to a rule, twice under one name with two types, once
// in another case than the gem rule's.
constexpr PoolItem kPool[] = {
    {"OldKey", 'k'}, {"BrassKey", 'k'}, {"Bread", 'f'},    {"Water", 'd'},   {"Sword", 'w'},
    {"Stick", 'w'},  {"Ruby", 'g'},     {"Sapphire", 'g'}, {"Diamond", 'g'}, {"diamond", 'k'},
    {"Thing", 'k'},  {"Thing", 'f'},    {"Pebble", 't'},
};

class Dice {
 public:
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T>
  const T& pick(const std::vector<T>& values) {
    return values[static_cast<std::size_t>(below(static_cast<int>(values.size())))];
  }

 private:
  std::mt19937 engine_;
};

// Every cell a world's rooms, items and switch targets can be in.
std::vector<int> WatchedCells() {
  std::vector<int> cells{CellAt(GEM_LANDING.x, GEM_LANDING.y), CellAt(kFarRock.x, kFarRock.y)};
  for (int x = kLowX; x < kLowX + kSide; ++x) {
    for (int y = kLowY; y < kLowY + kSide; ++y) cells.push_back(CellAt(x, y));
  }
  return cells;
}

std::string Cell2(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// A random world: rooms with random exits and locks, items from the pool,
// enemies, unlock and warp switches aimed anywhere near (rock too).
WorldFiles RandomWorld(Dice& dice) {
  std::vector<std::pair<int, int>> open;
  std::string rooms;
  const auto room = [&](int x, int y) {
    open.emplace_back(x, y);
    rooms += Cell2(x, y) + "\nRoom " + Cell2(x, y) + "\n~A room.\n~\n";
    for (int exit = 0; exit < 4; ++exit)
      rooms += std::string(exit ? " " : "") + (dice.chance(65) ? "1" : "0");
    rooms +=
        "\n" +
        std::string(dice.chance(x == START_CELL.x && y == START_CELL.y ? 10 : 25) ? "1" : "0") +
        "\n";
  };
  for (int x = kLowX; x < kLowX + kSide; ++x) {
    for (int y = kLowY; y < kLowY + kSide; ++y) {
      if ((x == START_CELL.x && y == START_CELL.y) || dice.chance(75)) room(x, y);
    }
  }
  if (dice.chance(50)) room(GEM_LANDING.x, GEM_LANDING.y);
  std::string items;
  for (const auto& [x, y] : open) {
    const int count = dice.below(3);
    if (count == 0) continue;
    items += Cell2(x, y) + "\n" + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i) {
      const PoolItem& item = kPool[dice.below(static_cast<int>(std::size(kPool)))];
      items += std::string(item.name) + " " + item.letter + "\n";
    }
  }
  // The gems: now and then all three on the start already, which sends the
  // player on after the first command, or two there and one elsewhere.
  const int onStart = dice.chance(15) ? 3 : dice.chance(30) ? 2 : 0;
  if (onStart > 0) {
    const int away = dice.below(3);
    for (int gem = 0; gem < 3; ++gem) {
      const bool here = onStart == 3 || gem != away;
      const auto [x, y] = here ? std::pair{START_CELL.x, START_CELL.y} : dice.pick(open);
      items += Cell2(x, y) + "\n1\n" + GEM_NAMES[static_cast<std::size_t>(gem)] + " g\n";
    }
  }
  if (dice.chance(30)) {
    const auto& [x, y] = dice.pick(open);
    items += Cell2(x, y) + "\n1\n" + TAPE_NAME + " t\n";
  }
  std::string enemies;
  for (const auto& [x, y] : open) {
    if (!dice.chance(15)) continue;
    const int count = 1 + dice.below(2);
    for (int i = 0; i < count; ++i) {
      const char* hit[] = {"0.2", "0.5", "1"};
      enemies += "Rat " + std::to_string(i) + "\n" + std::to_string(1 + dice.below(200)) + "\n" +
                 std::to_string(1 + dice.below(40)) + " " + hit[dice.below(3)] + "\n1 s\n" +
                 Cell2(x, y) + "\n";
    }
  }
  // A target: a cell of the block (room or rock), the landing, or far rock.
  const auto target = [&] {
    if (dice.chance(10)) return Cell2(GEM_LANDING.x, GEM_LANDING.y);
    if (dice.chance(5)) return Cell2(kFarRock.x, kFarRock.y);
    return Cell2(kLowX + dice.below(kSide), kLowY + dice.below(kSide));
  };
  std::string unlocks;
  std::string warps;
  int unlockCount = dice.below(3);
  int warpCount = dice.below(3);
  for (int i = 0; i < unlockCount; ++i) {
    const auto& [x, y] = dice.pick(open);
    unlocks += Cell2(x, y) + " " + (dice.chance(10) ? std::string("-1 -1") : target()) + "\n";
  }
  for (int i = 0; i < warpCount; ++i) {
    const auto& [x, y] = dice.pick(open);
    warps += Cell2(x, y) + " " + target() + "\n";
  }
  const std::string switches = "Lever " + std::to_string(unlockCount) + "\n" + unlocks +
                               std::to_string(warpCount) + "\n" + warps;
  return {rooms, enemies, items, switches};
}

// One command: what the simulator is told, and the bytes the game reads.
struct Step {
  Command command;
  std::string typed;
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
  return text;
}

// A random command that makes sense at this moment, or now and then one
// that does not: it must then change nothing in either.
Step RandomStep(Dice& dice, const Simulator& sim, const Play& play) {
  const Board& board = sim.board();
  const std::vector<int> floor = sim.floorItems(play, play.cell);
  const bool alive = sim.anyAlive(play, play.cell);
  const auto name = [&](int id) {
    const std::string& stored = board.items[static_cast<std::size_t>(id)].name;
    return dice.chance(20) ? Lower(stored) : stored;
  };
  const auto held = [&] { return static_cast<int>(dice.pick(play.pack)); };
  Step step;
  Command& c = step.command;
  // A gem carried into the start room is put down there, most times.
  for (std::int16_t id : play.pack) {
    if (play.cell != kStart || board.items[static_cast<std::size_t>(id)].gem < 0) continue;
    if (!dice.chance(60)) break;
    c = {Verb::kDrop, -1, id, -1};
    step.typed = "drop " + name(id) + "\n";
    return step;
  }
  for (;;) {
    switch (dice.below(12)) {
      case 0:
      case 1:
      case 2:
        c = {Verb::kMove, static_cast<std::int8_t>(dice.below(4)), -1, -1};
        step.typed = dice.chance(50)
                         ? CommandText(board, c)
                         : std::string("move ") + authoring::DirectionName(c.dir) + "\n";
        return step;
      case 3: {  // at a door: unlock it with what is held, or say no
        const int dir = dice.below(4);
        const authoring::Cell to = Neighbour(CellOf(play.cell), dir);
        if (!OnGrid(to.x, to.y) || !sim.isLocked(play, CellAt(to)) || play.pack.empty()) continue;
        c = {Verb::kMoveUnlock, static_cast<std::int8_t>(dir), static_cast<std::int16_t>(held()),
             -1};
        const char answer = dice.chance(80) ? 'y' : 'n';
        step.typed = std::string("move ") + authoring::DirectionName(dir) + "\n" + answer + "\n" +
                     name(c.item) + "\n";
        if (answer == 'n') c = {Verb::kWait, -1, -1, -1};
        return step;
      }
      case 4:
        if (floor.empty()) continue;
        c = {Verb::kGet, -1, static_cast<std::int16_t>(dice.pick(floor)), -1};
        step.typed = "get " + name(c.item) + "\n";
        return step;
      case 5:
        if (play.pack.empty()) continue;
        c = {Verb::kDrop, -1, static_cast<std::int16_t>(held()), -1};
        step.typed = "drop " + name(c.item) + "\n";
        return step;
      case 6:
        if (play.pack.empty()) continue;
        c = {Verb::kUnlockHere, -1, static_cast<std::int16_t>(held()), -1};
        step.typed = "unlock " + name(c.item) + "\n";
        return step;
      case 7:
        c = {Verb::kSwitch, -1, -1, -1};
        step.typed = "switch\n";
        return step;
      case 8:
        if (play.pack.empty()) continue;
        c = {dice.chance(50) ? Verb::kEat : Verb::kDrink, -1, static_cast<std::int16_t>(held()),
             -1};
        step.typed = (c.verb == Verb::kEat ? "eat " : "drink ") + name(c.item) + "\n";
        return step;
      case 9:
        if (!alive) continue;
        c = {Verb::kHit, -1, -1, static_cast<std::int8_t>(dice.below(7) - 1)};
        step.typed =
            std::string(dice.chance(50) ? "hit" : "kick") + "\n" + std::to_string(c.slot) + "\n";
        return step;
      case 10:
        if (!alive || play.pack.empty()) continue;
        c = {Verb::kThrowAt, -1, static_cast<std::int16_t>(held()),
             static_cast<std::int8_t>(dice.below(6) - 1)};
        step.typed = "throw " + name(c.item) + "\ny\n" + std::to_string(c.slot) + "\n";
        return step;
      default:
        c = {Verb::kWait, -1, -1, -1};
        step.typed = CommandText(board, c);
        return step;
    }
  }
}

std::string ItemsText(const List* list) {
  std::string text;
  for (int i = 0; i < NumListItems(list); ++i) {
    Item item{};
    GetListItemByIndex(list, i, &item);
    text += std::string(FieldText(item.name)) + "/" + std::to_string(item.type) + " ";
  }
  return text;
}

std::string ItemsText(const Board& board, const std::vector<int>& ids) {
  std::string text;
  for (int id : ids) {
    const BoardItem& item = board.items[static_cast<std::size_t>(id)];
    text += item.name + "/" + std::to_string(item.type) + " ";
  }
  return text;
}

// Where the game and the simulator disagree, in words; "" when they agree.
std::string Differences(const Simulator& sim, const Play& play, Outcome outcome,
                        const EngineGame& game, std::size_t drawn) {
  const Board& board = sim.board();
  std::ostringstream diff;
  const bool goesOn = !game.over();
  const bool died = game.over() && player.health <= 0;
  if ((outcome == Outcome::kGoesOn) != goesOn || (outcome == Outcome::kDied) != died) {
    diff << "the game "
         << (goesOn ? "goes on"
             : died ? "is lost"
                    : "is won")
         << ", the simulator says " << static_cast<int>(outcome) << "\n";
  }
  if (CellAt(player.x, player.y) != play.cell) {
    diff << "cell: game (" << player.x << ", " << player.y << "), simulator (" << CellX(play.cell)
         << ", " << CellY(play.cell) << ")\n";
  }
  if (player.health != play.health) {
    diff << "health: game " << player.health << ", simulator " << play.health << "\n";
  }
  std::vector<int> pack(play.pack.begin(), play.pack.end());
  if (ItemsText(player.inventory) != ItemsText(board, pack)) {
    diff << "pack: game " << ItemsText(player.inventory) << ", simulator " << ItemsText(board, pack)
         << "\n";
  }
  if (drawn != play.drawn) diff << "draws: game " << drawn << ", simulator " << play.drawn << "\n";
  for (int cell : WatchedCells()) {
    const Room& room = rooms[CellX(cell)][CellY(cell)];
    const std::string floor = ItemsText(board, sim.floorItems(play, cell));
    if (ItemsText(room.items) != floor) {
      diff << "floor of " << PlaceName(board, cell) << ": game " << ItemsText(room.items)
           << ", simulator " << floor << "\n";
    }
  }
  for (int cell : WatchedCells()) {
    if (!board.at(cell).open && board.at(cell).lock < 0) continue;  // no one stands there
    const bool locked = rmIsLocked(&rooms[CellX(cell)][CellY(cell)]) != 0;
    if (locked != sim.isLocked(play, cell)) {
      diff << "lock of " << PlaceName(board, cell) << ": game " << locked << ", simulator "
           << !locked << "\n";
    }
  }
  for (std::size_t id = 0; id < board.enemies.size(); ++id) {
    const BoardEnemy& enemy = board.enemies[id];
    const Enemy& record = rooms[CellX(enemy.cell)][CellY(enemy.cell)].enemies[enemy.slot];
    if (record.health != play.foes[id].health || record.state != play.foes[id].state) {
      diff << "enemy " << enemy.slot << " in " << PlaceName(board, enemy.cell) << ": game "
           << record.health << "/" << record.state << ", simulator " << play.foes[id].health << "/"
           << play.foes[id].state << "\n";
    }
  }
  return diff.str();
}

// The room the game's player stands in when check's reach says that no player
// gets there, in words; "" for any other cell. The reach holds rooms only: rock that a warp or
// the gems send the player into is none.
std::string OutOfReach(const authoring::Model& model, const authoring::Reach& reach) {
  const authoring::Cell at{player.x, player.y};
  if (!model.isOpen(at) || reach.cells.count(at) != 0) return "";
  return "the game's player stands in " + authoring::CellName(at) + ", outside check's reach\n";
}

std::string Describe(std::uint32_t seed, const WorldFiles& world, const std::string& script) {
  return "case seed " + std::to_string(seed) + " (DUSK_DIFF_SEED=" + std::to_string(seed) +
         ")\n--- rooms1.dat\n" + *world.rooms + "--- enemies3.dat\n" + *world.enemies +
         "--- items1.dat\n" + *world.items + "--- switches3.dat\n" + *world.switches +
         "--- typed\n" + script;
}

// Plays one case; "" when the game and the simulator agreed to the end.
std::string PlayCase(std::uint32_t seed) {
  Dice dice(seed);
  const WorldFiles files = RandomWorld(dice);
  const ScratchFolder world(files);
  const authoring::Model model = authoring::LoadModel(world.dir());
  const authoring::Reach reach = authoring::ComputeReach(model);
  const Board board = MakeBoard(model, 0);
  Draws draws;
  Simulator sim(board, draws);
  std::size_t drawn = 0;
  EngineGame game(world.dir(), [&] { return draws.at(drawn++); });
  Play play;
  // The simulator's fights hurt the world's one player record: keep the game's.
  int health = player.health;
  Outcome outcome = sim.start(&play);
  player.health = health;
  std::string script;
  std::string diff = Differences(sim, play, outcome, game, drawn) + OutOfReach(model, reach);
  for (int turn = 0; turn < kTurns && diff.empty() && outcome == Outcome::kGoesOn; ++turn) {
    const Step step = RandomStep(dice, sim, play);
    script += step.typed;
    health = player.health;
    Play tried = play;
    outcome = sim.apply(&tried, step.command);
    if (outcome == Outcome::kInvalid) {
      // The simulator says the command does nothing: as a turn spent looking.
      outcome = sim.apply(&play, Command{});
    } else {
      play = tried;
    }
    player.health = health;
    game.play(step.typed);
    diff = Differences(sim, play, outcome, game, drawn) + OutOfReach(model, reach);
  }
  return diff.empty() ? "" : diff + Describe(seed, files, script);
}

TEST(SimulatorAgainstTheGame, AgreeTurnByTurnOnRandomWorlds) {
  if (const char* only = std::getenv("DUSK_DIFF_SEED")) {
    const std::string failure = PlayCase(static_cast<std::uint32_t>(std::stoul(only)));
    EXPECT_EQ(failure, "");
    return;
  }
  for (std::uint32_t seed = kFirstSeed; seed < kFirstSeed + kCases; ++seed) {
    const std::string failure = PlayCase(seed);
    ASSERT_EQ(failure, "") << "(" << seed - kFirstSeed << " cases agreed before)";
  }
}

}  // namespace
