// `duskmire-world solve --dead-ends`: the small worlds of dead_ends/ (and the
// solver's worlds that have dead ends), each dead end in words with the script
// into it, played in the game into a state that can no longer be won; what the
// command prints and exits with; and, against the game itself, that no order
// of commands wins from the end of any of those scripts.
#include "authoring/solve/dead_ends.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/model/model.h"
#include "authoring/solve/board.h"
#include "authoring/solve/replay.h"
#include "authoring/solve/search.h"
#include "authoring/solve/solve.h"
#include "command_run.h"
#include "engine_search.h"
#include "game/dusk_main.h"
#include "puzzle/puzzle.h"
#include "puzzle/standing.h"

namespace {

namespace fs = std::filesystem;

const std::string kTests = DUSK_AUTHORING_TEST_DIR;

struct Expected {
  std::string words;
  std::vector<std::string> script;  // the turns; none when the game cannot get there
};

struct DeadEndCase {
  const char* world;  // under tests/authoring/
  std::vector<Expected> ends;
};

void PrintTo(const DeadEndCase& c, std::ostream* out) { *out << c.world; }

// Worked out from each world's map: which move loses it, and the fewest
// commands that make it.
const DeadEndCase kCases[] = {
    // The only key, fetched from the study, opens the needless pantry.
    {"dead_ends/two_doors_one_key",
     {{"the OldKey spent on the Pantry (24, 25) leaves no key for the Archive (24, 23)",
       {"n\n", "get OldKey\n", "s\n", "move east\ny\nOldKey\n"}}}},
    // Down to the ledge before the study's key is taken.
    {"dead_ends/one_way_before_the_key",
     {{"the one-way step east from the Hall (24, 24) into the Ledge (24, 25) without the "
       "OldKey leaves no key for the Vault (24, 26)",
       {"e\n"}}}},
    {"dead_ends/warp_before_the_key",
     {{"the switch in the Cell (24, 24) thrown, which sends the player to the Gallery (30, 30) "
       "without the OldKey leaves no key for the Vault (30, 31)",
       {"switch\n"}}}},
    // The OldKey into the storeroom wins its BrassKey for the vault; into the
    // closet it wins a loaf.
    {"dead_ends/key_behind_a_door",
     {{"the OldKey spent on the Closet (24, 23) leaves no key for the Vault (25, 24)",
       {"get OldKey\n", "move west\ny\nOldKey\n"}}}},
    {"dead_ends/gems_into_a_pit",
     {{"the Ruby, Sapphire and Diamond brought together in the Hall (24, 24), which sends the "
       "player to the Pit (0, 0) leaves no way back to the SecurityTape in the Vault (24, 25)",
       {"n\n", "get Ruby\n", "get Sapphire\n", "get Diamond\n", "get OldKey\n", "s\n",
        "drop Ruby\n", "drop Sapphire\n", "drop Diamond\n"}}}},
    // Every fight counts as won in the puzzle, but the dragon kills at once:
    // the dead end is told, and no game gets there.
    {"dead_ends/beyond_an_unbeatable_dragon",
     {{"the OldKey spent on the Closet (25, 26) leaves no key for the Vault (23, 26)", {}}}},
    // A one-way door on a way round back to the hall, and a slide down to
    // the key and the vault: nothing is lost either way.
    {"dead_ends/harmless_one_way", {}},
    {"solve/one_key_two_doors",
     {{"the OldKey spent on the Larder (24, 25) leaves no key for the Archive (24, 23)",
       {"get OldKey\n", "move east\ny\nOldKey\n"}}}},
    // Sent into the locked gallery: without the key, or spending it there.
    {"solve/key_kept_for_the_vault",
     {{"the switch in the Cell (24, 24) thrown, which sends the player to the Gallery (30, 30) "
       "without the OldKey leaves no key for the Vault (30, 31)",
       {"switch\n"}},
      {"the OldKey spent on the Gallery (30, 30) leaves no key for the Vault (30, 31)",
       {"get OldKey\n", "switch\n", "unlock OldKey\n"}}}},
    {"solve/warp_switch", {}},
    {"solve/gem_rule", {}},
    {"solve/one_way_to_the_tape", {}},
};

std::string Joined(const std::vector<std::string>& turns) {
  std::string script;
  for (const std::string& turn : turns) script += turn;
  return script;
}

class DeadEndTable : public ::testing::TestWithParam<DeadEndCase> {};

TEST_P(DeadEndTable, NamesEachDeadEndAndPlaysItsScriptIntoALostGame) {
  const DeadEndCase& c = GetParam();
  const std::string dir = kTests + "/" + c.world;
  const authoring::DeadEnds found = authoring::FindDeadEnds(dir);
  EXPECT_EQ(found.status, c.ends.empty() ? authoring::kExitClean : authoring::kExitFindings);
  ASSERT_EQ(found.ends.size(), c.ends.size());
  for (std::size_t n = 0; n < c.ends.size(); ++n) {
    const Expected& want = c.ends[n];
    EXPECT_EQ(found.ends[n].words, want.words);
    EXPECT_EQ(found.ends[n].turns, want.script) << want.words;
    EXPECT_EQ(found.ends[n].missed.empty(), !want.script.empty()) << found.ends[n].missed;
    if (want.script.empty()) continue;
    // The game reads the script turn by turn as written, the player lives,
    // and the game as it stands then says why it is lost in the dead end's
    // own words.
    const authoring::solver::Replay replay =
        authoring::solver::ReplayScript(dir, Joined(want.script), true);
    EXPECT_EQ(replay.ending, DuskEnding::Quit) << replay.out;
    EXPECT_EQ(replay.turns, want.script);
    ASSERT_EQ(replay.standing.standing, puzzle::Standing::kLost) << want.words;
    EXPECT_TRUE(want.words.ends_with(" leaves " + replay.standing.why)) << replay.standing.why;
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, DeadEndTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DeadEndCase>& param) {
                           return fs::path(param.param.world).filename().string();
                         });

// A world added to dead_ends/ without a row would be checked by nothing.
TEST(DeadEndTable, HasARowForEveryWorldOfItsFolder) {
  std::set<std::string> rows;
  for (const DeadEndCase& c : kCases) rows.insert(c.world);
  for (const auto& entry : fs::directory_iterator(kTests + "/dead_ends")) {
    const std::string world = "dead_ends/" + entry.path().filename().string();
    EXPECT_TRUE(rows.contains(world)) << world;
  }
}

// Sound: from the end of every script into a dead end, no order of the
// game's own commands wins (a breadth-first search over its states).
TEST(DeadEndsAgainstTheGame, NoStateAfterADeadEndWins) {
  int searched = 0;
  for (const DeadEndCase& c : kCases) {
    const std::string dir = kTests + "/" + c.world;
    for (const Expected& end : c.ends) {
      if (end.script.empty()) continue;
      ++searched;
      const engine_search::Search search = engine_search::SearchGame(dir, end.script);
      if (!search.win.empty()) {
        ADD_FAILURE() << c.world << ": after " << end.words << ", won in the game by:\n"
                      << search.win;
        continue;
      }
      EXPECT_TRUE(search.exhausted) << c.world << ": " << end.words;
      std::cout << c.world << ": no win in all " << search.states << " of the game's states after "
                << end.words << "\n";
    }
  }
  EXPECT_GE(searched, 8);
}

// The shipped world's two: its CellarKey on either door but the Boathouse's.
TEST(DeadEndsShippedWorld, EachScriptPlaysIntoALostGame) {
  const authoring::DeadEnds found = authoring::FindDeadEnds(DUSK_WORLD_DIR);
  ASSERT_EQ(found.status, authoring::kExitFindings);
  ASSERT_EQ(found.ends.size(), 2U);
  // The Crypt Vault and the Security Office open by their levers: only the
  // doors that need a key are named.
  EXPECT_EQ(found.ends[0].words,
            "the CellarKey spent on the Library (29, 25) leaves no key for the Boathouse (18, 18)");
  EXPECT_EQ(found.ends[1].words,
            "the CellarKey spent on the Crypt Vault (17, 25) leaves no key for the Boathouse "
            "(18, 18) and the Library (29, 25)");
  for (const authoring::DeadEndFound& end : found.ends) {
    ASSERT_FALSE(end.turns.empty()) << end.missed;
    EXPECT_TRUE(end.turns.back().starts_with("move ")) << end.turns.back();
    EXPECT_TRUE(end.turns.back().ends_with("\ny\nCellarKey\n")) << end.turns.back();
    const authoring::solver::Replay replay =
        authoring::solver::ReplayScript(DUSK_WORLD_DIR, Joined(end.turns), true);
    EXPECT_EQ(replay.ending, DuskEnding::Quit);
    EXPECT_EQ(replay.turns, end.turns);
    EXPECT_EQ(replay.standing.standing, puzzle::Standing::kLost) << end.words;
  }
}

// What the command prints, and where.
TEST(SolveDeadEnds, PrintsEachDeadEndWithItsScriptAndASummary) {
  const std::string vault = kTests + "/solve/key_kept_for_the_vault";
  const CommandRun found = RunCommand(authoring::SolveMain, {"--dead-ends", vault});
  EXPECT_EQ(found.status, authoring::kExitFindings);
  EXPECT_EQ(found.out,
            "dead end 1: the switch in the Cell (24, 24) thrown, which sends the player to the "
            "Gallery (30, 30) without the OldKey leaves no key for the Vault (30, 31)\n"
            "  switch\n"
            "\n"
            "dead end 2: the OldKey spent on the Gallery (30, 30) leaves no key for the Vault "
            "(30, 31)\n"
            "  get OldKey\n"
            "  switch\n"
            "  unlock OldKey\n"
            "\n");
  EXPECT_EQ(found.err, "2 dead ends found\n");

  const CommandRun one =
      RunCommand(authoring::SolveMain, {"--dead-ends", kTests + "/dead_ends/key_behind_a_door"});
  EXPECT_EQ(one.status, authoring::kExitFindings);
  EXPECT_TRUE(one.out.ends_with("  get OldKey\n  move west\n  y\n  OldKey\n\n")) << one.out;
  EXPECT_EQ(one.err, "1 dead end found\n");

  const CommandRun none = RunCommand(
      authoring::SolveMain, {"--stats", "--dead-ends", kTests + "/dead_ends/harmless_one_way"});
  EXPECT_EQ(none.status, authoring::kExitClean);
  EXPECT_EQ(none.out, "");
  EXPECT_TRUE(std::regex_match(
      none.err, std::regex("solve: [0-9]+ situations explored \\([0-9]+ of the puzzle, 0 route "
                           "steps\\), 0 turns simulated, 0 scripts replayed, [0-9]+ ms\n"
                           "no dead ends found\n")))
      << none.err;
}

// Without a script: the dead end is still told, the search's figures say
// why, and the status says that dead ends were found.
TEST(SolveDeadEnds, ADeadEndWithoutAScriptIsStillTold) {
  const CommandRun run = RunCommand(
      authoring::SolveMain, {"--dead-ends", kTests + "/dead_ends/beyond_an_unbeatable_dragon"});
  EXPECT_EQ(run.status, authoring::kExitFindings);
  EXPECT_EQ(run.out,
            "dead end 1: the OldKey spent on the Closet (25, 26) leaves no key for the Vault "
            "(23, 26)\n"
            "  (no script found within the limits)\n"
            "\n");
  EXPECT_TRUE(std::regex_match(
      run.err, std::regex("duskmire-world solve: no script into dead end 1 was found \\(1 route "
                          "step in [0-9]+ ms, every route the search knows tried\\)\n"
                          "1 dead end found\n")))
      << run.err;
}

// A world that cannot be won, cannot be read, or whose puzzle is too big;
// and --explain, which tells a plan that --dead-ends does not make.
TEST(SolveDeadEnds, EveryOtherOutcomeIsOneLineOnStandardError) {
  const auto run = [](const std::string& world, const authoring::SolveLimits& limits) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = authoring::ReportDeadEnds(world, limits, false, out, err);
    EXPECT_EQ(out.str(), "") << world;
    return CommandRun{status, out.str(), err.str()};
  };
  authoring::SolveLimits tiny;
  tiny.puzzleSituations = 1;
  const CommandRun unwinnable = run(kTests + "/solve/no_key", {});
  EXPECT_EQ(unwinnable.status, authoring::kExitUnwinnable);
  EXPECT_EQ(unwinnable.err, "duskmire-world solve: " + kTests +
                                "/solve/no_key cannot be won: the SecurityTape lies in Vault "
                                "(25, 24), which is locked; no key can be found and no switch "
                                "opens it\n");
  const CommandRun unreadable = run(kTests + "/solve/missing_switch_file", {});
  EXPECT_EQ(unreadable.status, authoring::kExitUnreadable);
  EXPECT_EQ(unreadable.err, "duskmire-world solve: " + kTests +
                                "/solve/missing_switch_file: cannot read switches3.dat\n");
  const CommandRun tooBig = run(kTests + "/dead_ends/two_doors_one_key", tiny);
  EXPECT_EQ(tooBig.status, authoring::kExitUndecided);
  EXPECT_EQ(tooBig.err, "the search stopped at 1 situation of the puzzle\n");

  const CommandRun explain = RunCommand(
      authoring::SolveMain, {"--dead-ends", "--explain", kTests + "/dead_ends/two_doors_one_key"});
  EXPECT_EQ(explain.status, authoring::kExitUsage);
  EXPECT_TRUE(
      explain.err.starts_with("duskmire-world solve: --explain does not go with "
                              "--dead-ends\nusage: duskmire-world solve "))
      << explain.err;
}

// The searches for scripts share the time allowed; each has its own steps.
TEST(SolveDeadEnds, TheLimitReachedIsNamed) {
  authoring::SolveLimits noSteps;
  noSteps.routeSituations = 0;
  authoring::SolveLimits noTime;
  noTime.seconds = 0;
  const struct {
    authoring::SolveLimits limits;
    const char* missed;
  } table[] = {
      {noSteps, "the limit of steps reached"},
      {noTime, "the time allowed used up"},
  };
  for (const auto& row : table) {
    const authoring::DeadEnds found =
        authoring::FindDeadEnds(kTests + "/solve/key_kept_for_the_vault", row.limits);
    EXPECT_EQ(found.status, authoring::kExitFindings);
    ASSERT_EQ(found.ends.size(), 2U);
    for (const authoring::DeadEndFound& end : found.ends) {
      EXPECT_TRUE(end.turns.empty());
      EXPECT_TRUE(end.missed.starts_with("0 route steps in ")) << end.missed;
      EXPECT_TRUE(end.missed.ends_with(row.missed)) << end.missed;
    }
  }
}

// Only a script the game plays into the dead end counts: a search whose
// every candidate the game rejects finds nothing.
TEST(SolveDeadEnds, CountsOnlyWhatTheReplayConfirms) {
  using namespace authoring::solver;
  const std::string world = kTests + "/dead_ends/two_doors_one_key";
  const Board board = MakeBoard(authoring::LoadModel(world), CountLoadDraws(world));
  Draws draws;
  Puzzle puzzle(board);
  ASSERT_EQ(puzzle.explore(1000).verdict, Puzzle::Verdict::kWinnable);
  const std::vector<Puzzle::DeadEnd> ends = puzzle.deadEnds();
  ASSERT_EQ(ends.size(), 1U);
  std::vector<std::vector<std::string>> asked;
  const TurnsVerifier rejectAll = [&asked](const std::vector<std::string>& turns) {
    asked.push_back(turns);
    return false;
  };
  const SearchReport report = SearchDeadEnd(board, draws, puzzle, ends[0], rejectAll, {});
  EXPECT_FALSE(report.found);
  EXPECT_TRUE(report.exhausted);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(),
            (std::vector<std::string>{"n\n", "get OldKey\n", "s\n", "move east\ny\nOldKey\n"}));
  EXPECT_EQ(report.replays, asked.size());
  EXPECT_EQ(report.replaysLost, report.replays);
}

}  // namespace
