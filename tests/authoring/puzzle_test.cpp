// The puzzle below the game: the board it makes of the game's grid as the
// game stands, and its verdict and words from wherever a player stands.
#include "puzzle/puzzle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/model/model.h"
#include "authoring/solve/board.h"
#include "engine_play.h"
#include "puzzle/board.h"
#include "puzzle/standing.h"

namespace {

namespace fs = std::filesystem;

const std::string kWorlds = std::string(DUSK_AUTHORING_TEST_DIR) + "/solve";

void ExpectSameBoard(const puzzle::Board& a, const puzzle::Board& b, const std::string& world) {
  SCOPED_TRACE(world);
  ASSERT_EQ(a.items.size(), b.items.size());
  for (std::size_t id = 0; id < a.items.size(); ++id) {
    EXPECT_EQ(a.items[id].name, b.items[id].name);
    EXPECT_EQ(a.items[id].type, b.items[id].type);
    EXPECT_EQ(a.items[id].origin, b.items[id].origin);
    EXPECT_EQ(a.items[id].gem, b.items[id].gem);
    EXPECT_EQ(a.items[id].tape, b.items[id].tape);
    EXPECT_EQ(a.items[id].carried, b.items[id].carried);
  }
  ASSERT_EQ(a.enemies.size(), b.enemies.size());
  for (std::size_t id = 0; id < a.enemies.size(); ++id) {
    EXPECT_EQ(FieldText(a.enemies[id].record.name), FieldText(b.enemies[id].record.name));
    EXPECT_EQ(a.enemies[id].cell, b.enemies[id].cell);
    EXPECT_EQ(a.enemies[id].slot, b.enemies[id].slot);
  }
  for (int cell = 0; cell < puzzle::kCells; ++cell) {
    const puzzle::BoardCell& x = a.at(cell);
    const puzzle::BoardCell& y = b.at(cell);
    EXPECT_TRUE(x.open == y.open && x.locked == y.locked && x.exits == y.exits &&
                x.title == y.title && x.items == y.items && x.enemies == y.enemies &&
                x.switchJob == y.switchJob && x.switchTarget == y.switchTarget && x.lock == y.lock)
        << "cell " << puzzle::CellName(puzzle::CellOf(cell));
  }
  EXPECT_EQ(a.lockCells, b.lockCells);
  EXPECT_EQ(a.warpTargets, b.warpTargets);
  EXPECT_EQ(a.start, b.start);
}

// The game's grid at the start of a game is the world the toolkit loaded:
// the two ways of making a board agree on every world the tests have.
TEST(PuzzleBoard, TheGridAtTheStartIsTheLoadedWorld) {
  std::vector<std::string> worlds{DUSK_WORLD_DIR};
  for (const auto& entry : fs::directory_iterator(kWorlds)) worlds.push_back(entry.path().string());
  for (const std::string& world : worlds) {
    const puzzle::Board loaded = authoring::solver::MakeBoard(authoring::LoadModel(world), 0);
    EngineGame game(world, [] { return std::rand(); });
    if (game.over()) continue;  // lost in the first room's fight
    ExpectSameBoard(puzzle::BoardNow(), loaded, world);
  }
}

struct StandingCase {
  const char* world;
  std::vector<const char*> commands;
  puzzle::Standing standing;
  const char* why;
};

// The verdict from where the player stands, after commands played in the
// game itself.
TEST(PuzzleStanding, FromWhereThePlayerStands) {
  const std::vector<StandingCase> cases{
      {"one_key_two_doors", {}, puzzle::Standing::kWinnable, ""},
      {"one_key_two_doors", {"get OldKey\n"}, puzzle::Standing::kWinnable, ""},
      // The only key spent on the Larder, which the tape does not need.
      {"one_key_two_doors",
       {"get OldKey\n", "move east\ny\nOldKey\n"},
       puzzle::Standing::kLost,
       "no key for the Archive (24, 23)"},
      // The key carried down the slide: the pit has no way out.
      {"one_way_trap",
       {"e\n", "get BrassKey\n", "s\n"},
       puzzle::Standing::kLost,
       "no way back to the SecurityTape in the Tape Room (26, 24)"},
      {"one_way_trap", {"e\n", "get BrassKey\n"}, puzzle::Standing::kWinnable, ""},
      {"no_tape", {}, puzzle::Standing::kLost, "no way to the SecurityTape"},
  };
  for (const StandingCase& c : cases) {
    SCOPED_TRACE(std::string(c.world) + " after " + std::to_string(c.commands.size()));
    EngineGame game(kWorlds + "/" + c.world, [] { return std::rand(); });
    for (const char* command : c.commands) game.play(command);
    const puzzle::Verdict verdict = puzzle::StandingNow();
    EXPECT_EQ(verdict.standing, c.standing);
    EXPECT_EQ(verdict.why, c.why);
    EXPECT_GT(verdict.situations, 0U);
  }
}

TEST(PuzzleStanding, UndecidedPastItsLimit) {
  EngineGame game(DUSK_WORLD_DIR, [] { return std::rand(); });
  EXPECT_EQ(puzzle::StandingNow(1).standing, puzzle::Standing::kUndecided);
}

// A board written cell by cell: rooms in a row along y from the start, each
// open to its neighbours unless said otherwise.
struct RowWorld {
  puzzle::Board board;
  int room(int y, const std::string& title, bool locked = false) {
    const int cell = puzzle::CellAt(START_CELL.x, y);
    puzzle::BoardCell& out = board.cells[static_cast<std::size_t>(cell)];
    out.open = true;
    out.locked = locked;
    out.title = title;
    out.exits = {false, false, true, true};
    return cell;
  }
};

// What each kind of move is called.
TEST(PuzzleWords, EveryKindOfMove) {
  RowWorld w;
  const int hall = w.room(24, "Hall");
  const int store = w.room(25, "");
  const int vault = w.room(26, "Vault", true);
  w.board.setSwitch(hall, SW_JOB_UNLOCK, vault);
  w.board.setSwitch(store, SW_JOB_WARP, hall);
  w.board.addItem(store, "BrassKey", ITEM_KEY);
  w.board.finish();
  const puzzle::Puzzle p(w.board);
  using Act = puzzle::Puzzle::Act;
  struct Case {
    puzzle::Puzzle::Move move;
    const char* words;
  };
  const Case cases[] = {
      {{Act::kOpen, vault, puzzle::kNoCell, 0}, "the BrassKey spent on the Vault (24, 26)"},
      {{Act::kOpen, vault, puzzle::kNoCell, -1}, "a key spent on the Vault (24, 26)"},
      {{Act::kSwitch, hall}, "the switch in the Hall (24, 24) thrown"},
      {{Act::kSwitch, store},
       "the switch in the room at (24, 25) thrown, which sends the player to the Hall (24, 24)"},
      {{Act::kWalk, store, hall},
       "the one-way step east from the Hall (24, 24) into the room at (24, 25)"},
      {{Act::kGems, puzzle::kStart},
       "the Ruby, Sapphire and Diamond brought together in the Hall (24, 24), which sends the "
       "player to the room at (0, 0)"},
  };
  for (const Case& c : cases) EXPECT_EQ(p.describe(c.move), c.words);
}

// The dead ends of the tests' worlds, each named once, shortest first.
TEST(PuzzleDeadEnds, EachNamedOnce) {
  struct Case {
    const char* world;
    std::vector<std::string> words;
  };
  const std::vector<Case> cases{
      {"one_key_two_doors",
       {"the OldKey spent on the Larder (24, 25) leaves no key for the Archive (24, 23)"}},
      // Warped away without the key, or the key spent on the Gallery's door.
      {"key_kept_for_the_vault",
       {"the switch in the Cell (24, 24) thrown, which sends the player to the Gallery (30, 30) "
        "without the OldKey leaves no key for the Vault (30, 31)",
        "the OldKey spent on the Gallery (30, 30) leaves no key for the Vault (30, 31)"}},
      {"warp_switch", {}},
      {"one_way_trap", {}},  // the pit is a room no one leaves: check's, not a dead end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world);
    const std::string world = kWorlds + "/" + c.world;
    const puzzle::Board board = authoring::solver::MakeBoard(authoring::LoadModel(world), 0);
    puzzle::Puzzle p(board);
    ASSERT_EQ(p.explore(10000).verdict, puzzle::Puzzle::Verdict::kWinnable);
    std::vector<std::string> words;
    for (const puzzle::Puzzle::DeadEnd& end : p.deadEnds()) {
      words.push_back(end.words);
      EXPECT_FALSE(end.path.empty());
    }
    EXPECT_EQ(words, c.words);
  }
}

}  // namespace
