// duskmire-world solve: a table of small worlds, each with its verdict; every
// winning script is also played by the real game executable.
#include "authoring/solve.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/command.h"
#include "authoring/model.h"
#include "authoring/solve_board.h"
#include "authoring/solve_puzzle.h"
#include "authoring/solve_replay.h"
#include "authoring/solve_search.h"
#include "game/dusk_main.h"

namespace {

namespace fs = std::filesystem;

const std::string kWorlds = std::string(DUSK_WORLD_TEST_DIR) + "/solve";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Played {
  int status = -1;
  std::string out;
};

// The built game, started in a scratch copy of the world with the script as
// its standard input.
Played PlayInGame(const std::string& world, const std::string& script) {
  const fs::path scratch = fs::temp_directory_path() / ("solve_test_" + std::to_string(getpid()) +
                                                        "_" + fs::path(world).filename().string());
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  for (const auto& entry : fs::directory_iterator(world)) {
    fs::copy_file(entry.path(), scratch / entry.path().filename());
  }
  std::ofstream(scratch / "script", std::ios::binary) << script;
  const std::string command =
      "cd '" + scratch.string() + "' && '" + DUSK_GAME + "' <script >out 2>err";
  const int raw = std::system(command.c_str());
  Played played;
  played.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  played.out = ReadFile(scratch / "out");
  fs::remove_all(scratch);
  return played;
}

bool EndsWithEscape(const std::string& out) {
  return out.ends_with(std::string(ENDING_LAST_WORDS) + std::string(ENDING_LAST_WAIT));
}

struct SolveCase {
  const char* world;
  int status;
  const char* shows;            // in the script (status 0) or the reason
  const char* never = nullptr;  // never in the script
};

// The test's name says enough; keep GoogleTest from dumping the bytes.
void PrintTo(const SolveCase& c, std::ostream* out) { *out << c.world; }

class SolveTable : public ::testing::TestWithParam<SolveCase> {};

TEST_P(SolveTable, GivesItsVerdict) {
  const SolveCase& c = GetParam();
  const std::string world = kWorlds + "/" + c.world;
  const authoring::Solution solution = authoring::SolveWorld(world);
  ASSERT_EQ(solution.status, c.status) << solution.reason;
  if (c.status != authoring::kExitSolved) {
    EXPECT_NE(solution.reason.find(c.shows), std::string::npos) << solution.reason;
    EXPECT_TRUE(solution.script.empty());
    return;
  }
  EXPECT_NE(solution.script.find(c.shows), std::string::npos) << solution.script;
  if (c.never != nullptr) {
    EXPECT_EQ(solution.script.find(c.never), std::string::npos) << solution.script;
  }
  EXPECT_FALSE(solution.plan.empty());
  const Played played = PlayInGame(world, solution.script);
  EXPECT_EQ(played.status, 1);
  EXPECT_TRUE(EndsWithEscape(played.out))
      << played.out.substr(played.out.size() > 400 ? played.out.size() - 400 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, SolveTable,
    ::testing::Values(
        SolveCase{"warp_switch", 0, "switch\n"}, SolveCase{"gem_rule", 0, "drop Diamond\n"},
        // The only key must go into the west door: the east one is a larder.
        SolveCase{"one_key_two_doors", 0, "move west\ny\nOldKey\n", "move east"},
        // The slide east of the hall ends in a pit; its key lies at the top.
        SolveCase{"one_way_trap", 0, "get BrassKey\n", "get GoldBar"},
        SolveCase{"eat_before_fight", 0, "eat Bread\n"},
        // A food named like the key comes first in the pack: it is put down.
        SolveCase{"key_shares_a_name", 0, "drop Thing\nmove north\ny\nThing\n"},
        SolveCase{"thrown_weapon", 0, "throw Sword\ny\n0\n"},
        SolveCase{"no_key", 1,
                  "the SecurityTape lies in Vault (25, 24), which is locked; no key can be found "
                  "and no switch opens it"},
        SolveCase{
            "too_few_keys", 1,
            "every way there passes the locked rooms Antechamber (24, 25) and Vault (24, 26); "
            "the only key to be found (OldKey) is used up"},
        SolveCase{"tape_in_rock", 1,
                  "the SecurityTape lies in (30, 30), which is solid rock, and no warp switch "
                  "leads there"},
        SolveCase{"unbeatable_enemy", 1,
                  "the Dragon in Lair (24, 25) cannot be beaten: every way to the SecurityTape "
                  "passes it as the first fight"},
        SolveCase{"no_tape", 1, "no item named SecurityTape"},
        // Behind a first fight the dragon's fight no longer starts the same
        // way in every game: not proven, but named.
        SolveCase{"unbeaten_enemy_after_a_fight", 3,
                  "the fight with the Dragon in Lair (24, 26) was never won"},
        SolveCase{"missing_switch_file", 2, "missing_switch_file: cannot read switches3.dat"},
        SolveCase{"no_such_world", 2, "no_such_world: no such folder"}),
    [](const ::testing::TestParamInfo<SolveCase>& param) {
      return std::string(param.param.world);
    });

TEST(SolveShippedWorld, FindsAWalkthroughThatTheGameEndsWith) {
  const authoring::Solution solution = authoring::SolveWorld(DUSK_WORLD_DIR);
  ASSERT_EQ(solution.status, authoring::kExitSolved) << solution.reason;
  const Played played = PlayInGame(DUSK_WORLD_DIR, solution.script);
  EXPECT_EQ(played.status, 1);
  EXPECT_TRUE(EndsWithEscape(played.out));
}

// The command line: help on standard output, a wrong line refused with the
// usage before any search starts.
TEST(SolveCommand, HelpAndAWrongCommandLine) {
  struct Line {
    std::vector<std::string> args;
    int status;
    bool usageOnOut;
  };
  const std::string world = kWorlds + "/warp_switch";
  const Line lines[] = {
      {{"--help"}, 0, true},
      {{"-h", world}, 0, true},
      {{world, world}, authoring::kExitUsage, false},
      {{"--max-steps"}, authoring::kExitUsage, false},
      {{"--max-seconds", "soon", world}, authoring::kExitUsage, false},
      {{"--fast", world}, authoring::kExitUsage, false},
  };
  for (const Line& line : lines) {
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* const oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const oldErr = std::cerr.rdbuf(err.rdbuf());
    const int status = authoring::SolveMain(line.args);
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    const std::string& usage = line.usageOnOut ? out.str() : err.str();
    EXPECT_EQ(status, line.status) << line.args[0];
    EXPECT_NE(usage.find("usage: duskmire-world solve "), std::string::npos)
        << line.args[0] << ": " << usage;
    EXPECT_EQ((line.usageOnOut ? err : out).str(), "") << line.args[0];
  }
}

TEST(SolveLimits, RunningOutOfStepsLeavesTheWorldUndecided) {
  authoring::SolveLimits limits;
  limits.routeSituations = 1;
  const authoring::Solution solution = authoring::SolveWorld(DUSK_WORLD_DIR, limits);
  EXPECT_EQ(solution.status, authoring::kExitUndecided);
  EXPECT_NE(solution.reason.find("no winning route was found within the limits (1 step in"),
            std::string::npos)
      << solution.reason;
}

// Only a script the game itself plays to the ending counts: a search whose
// every candidate the game rejects finds nothing.
TEST(SolveSearch, CountsOnlyWhatTheReplayConfirms) {
  using namespace authoring::solver;
  const std::string world = kWorlds + "/gem_rule";
  const Board board = MakeBoard(authoring::LoadModel(world), CountLoadDraws(world));
  Draws draws;
  Puzzle puzzle(board);
  ASSERT_EQ(puzzle.explore(1000).verdict, Puzzle::Verdict::kWinnable);
  std::size_t asked = 0;
  const Verifier rejectAll = [&asked](const std::string&) {
    ++asked;
    return false;
  };
  const SearchReport report = SearchRoute(board, draws, &puzzle, rejectAll, SearchLimits{});
  EXPECT_FALSE(report.found);
  EXPECT_GT(asked, 0U);
  EXPECT_EQ(report.replaysLost, report.replays);
}

TEST(SolveReplay, TellsAnEndingFromAScriptThatStopsShort) {
  const std::string walkthrough = ReadFile(fs::path(DUSK_WALKTHROUGH_CASE_DIR) / "input");
  const auto whole = authoring::solver::ReplayScript(DUSK_WORLD_DIR, walkthrough);
  EXPECT_TRUE(whole.escaped);
  EXPECT_FALSE(whole.inputLeft);
  EXPECT_EQ(whole.status, 1);
  const auto cut = authoring::solver::ReplayScript(DUSK_WORLD_DIR, walkthrough.substr(0, 400));
  EXPECT_FALSE(cut.escaped);
  const auto longer = authoring::solver::ReplayScript(DUSK_WORLD_DIR, walkthrough + "look\n");
  EXPECT_TRUE(longer.escaped);
  EXPECT_TRUE(longer.inputLeft);
}

}  // namespace
