// duskmire-world solve: a table of small worlds, each with its verdict; every
// winning script is also played by the real game executable.
#include "authoring/solve/solve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/cli/command.h"
#include "authoring/cli/words.h"
#include "authoring/model/model.h"
#include "authoring/solve/board.h"
#include "authoring/solve/replay.h"
#include "authoring/solve/search.h"
#include "command_run.h"
#include "game/dusk_main.h"
#include "puzzle/puzzle.h"
#include "run_game.h"
#include "small_world.h"

namespace {

namespace fs = std::filesystem;

const std::string kWorlds = std::string(DUSK_AUTHORING_TEST_DIR) + "/solve";

// The built game, started in a scratch copy of the world with the script as
// its standard input.
GameRun PlayInGame(const std::string& world, const std::string& script) {
  const ScratchFolder scratch;
  scratch.copyWorld(world);
  return RunGame({DUSK_GAME}, scratch.path(), script);
}

// The last characters of a long text, for a failure's message.
std::string Tail(const std::string& text) {
  return text.substr(text.size() > 400 ? text.size() - 400 : 0);
}

// The game in this process says the script wins, and the built game plays it
// to the same end, byte for byte.
void ExpectTheGameWins(const std::string& world, const std::string& script) {
  const authoring::solver::Replay replay = authoring::solver::ReplayScript(world, script);
  EXPECT_EQ(replay.ending, DuskEnding::Won);
  const GameRun played = PlayInGame(world, script);
  EXPECT_EQ(played.status, replay.status);
  EXPECT_TRUE(played.out == replay.out) << "the built game:\n"
                                        << Tail(played.out) << "\nin this process:\n"
                                        << Tail(replay.out);
}

struct SolveCase {
  const char* world;
  int status;
  const char* shows;            // in the script (status 0) or the reason
  const char* never = nullptr;  // never in the script
  const char* told = nullptr;   // a step of the plan begins so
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
  if (c.told != nullptr) {
    std::string plan = "\n";
    for (const std::string& step : solution.plan) plan += step + "\n";
    EXPECT_NE(plan.find(std::string("\n") + c.told), std::string::npos) << plan;
  }
  ExpectTheGameWins(world, solution.script);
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
        // The rat in the start room attacks before the first command.
        SolveCase{"fight_at_the_start", 0, "hit\n0\ne\n", nullptr,
                  "fight the Rat in Hall (24, 24): hit 0"},
        // The dragon cannot be beaten, but the tape at its feet can be taken.
        SolveCase{"tape_among_enemies", 0, "e\nget SecurityTape\n", "hit",
                  "fight the Dragon in Lair (24, 25): get SecurityTape (health 500 -> "},
        // The only key goes into the vault, not into the closet or the
        // storeroom, which hold nothing and lead nowhere new.
        SolveCase{"empty_locked_rooms", 0, "get OldKey\ne\nmove north\ny\nOldKey\nn\n",
                  "get OldKey\nmove north"},
        // Sent into a locked room: the key unlocks it where the player stands.
        SolveCase{"warp_into_locked_room", 0, "switch\nunlock OldKey\ne\n", nullptr,
                  "unlock Gallery (30, 30), where you stand, with OldKey"},
        // One key, sent into a locked gallery: it must open the vault ahead,
        // not the gallery the player already stands in.
        SolveCase{"key_kept_for_the_vault", 0, "switch\nmove east\ny\nOldKey\ne\n",
                  "unlock OldKey"},
        // Hurt by the rat, the player must eat before the warp into the
        // ogre's den, and first put down the stone loaf that shares the
        // bread's name; the hall has no door back into the den.
        SolveCase{"meal_before_the_warp", 0, "drop Bread\neat Bread\nswitch\n", nullptr,
                  "eat Bread (health 299 -> 500)"},
        SolveCase{"one_way_to_the_tape", 0, "switch\ne\nget SecurityTape\n", nullptr,
                  "walk to Tape Room (30, 31), with no way back"},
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
        // The gems and a warp lead on, but not into the locked vault.
        SolveCase{"no_key_behind_the_gems", 1,
                  "the SecurityTape lies in Vault (0, 1), which is locked; no key can be found "
                  "and no switch opens it"},
        SolveCase{"two_locked_ways", 1,
                  "the SecurityTape lies in Tape Room (25, 25); every way there passes one of "
                  "the locked rooms East Gate (24, 25) or West Gate (25, 24), and no key can be "
                  "found and no switch opens one"},
        // The key lies beyond a trapdoor: reached, but never brought back.
        SolveCase{"key_in_one_way_cellar", 1,
                  "the SecurityTape lies in Vault (25, 24), which is locked; the OldKey in the "
                  "Cellar (24, 25) can be reached only one way: a player who goes there can "
                  "never come back"},
        SolveCase{"lever_behind_a_locked_door", 1,
                  "the SecurityTape lies in Vault (25, 24), which is locked; the switch in the "
                  "Office (24, 25), which unlocks the Vault (25, 24), lies behind a locked door"},
        SolveCase{"lever_beyond_a_trapdoor", 1,
                  "the SecurityTape lies in Vault (25, 24), which is locked; the switch in the "
                  "Cellar (24, 25), which unlocks the Vault (25, 24), can be reached only one "
                  "way: a player who goes there can never come back"},
        SolveCase{"lever_never_reached", 1,
                  "the SecurityTape lies in Vault (25, 24), which is locked; the switch in the "
                  "Office (24, 25), which unlocks the Vault (25, 24), is never reached"},
        SolveCase{"tape_cut_off", 1,
                  "no way leads to Tape Room (25, 30), where the SecurityTape lies, even with "
                  "every door open and every switch thrown"},
        // Not at once: the dragon kills in four blows, and no order of hits,
        // thrown weapons (one brought, one on its floor) and the bread there
        // gets it down from 100000 health first.
        SolveCase{"dragon_outlasts_supplies", 1,
                  "the Dragon in Lair (24, 25) cannot be beaten: every way to the SecurityTape "
                  "passes it as the first fight, which therefore goes the same way in every "
                  "game, and with 500 health, 1 weapon and nothing to eat or drink at most, "
                  "every way of fighting it loses ("},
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
  ExpectTheGameWins(DUSK_WORLD_DIR, solution.script);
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
    const CommandRun run = RunCommand(authoring::SolveMain, line.args);
    const std::string& usage = line.usageOnOut ? run.out : run.err;
    EXPECT_EQ(run.status, line.status) << line.args[0];
    EXPECT_NE(usage.find("usage: duskmire-world solve "), std::string::npos)
        << line.args[0] << ": " << usage;
    EXPECT_EQ(line.usageOnOut ? run.err : run.out, "") << line.args[0];
  }
}

// A limit reached leaves the world undecided, never called unwinnable: a
// puzzle too big to finish proves nothing, and the route search is then
// tried without it.
TEST(SolveLimits, RunningOutOfALimitLeavesTheWorldUndecided) {
  authoring::SolveLimits steps;
  steps.routeSituations = 1;
  authoring::SolveLimits puzzle;
  puzzle.puzzleSituations = 0;
  const struct {
    std::string world;
    authoring::SolveLimits limits;
    const char* shows;
  } table[] = {
      {DUSK_WORLD_DIR, steps, "no winning route was found within the limits (1 step in"},
      {kWorlds + "/no_key", puzzle,
       "no winning route was found (every route the search knows was tried: 1 step in "},
      {kWorlds + "/no_key", puzzle, "; the world has too many situations to rule out a dead end"},
  };
  for (const auto& row : table) {
    const authoring::Solution solution = authoring::SolveWorld(row.world, row.limits);
    EXPECT_EQ(solution.status, authoring::kExitUndecided) << row.world;
    EXPECT_NE(solution.reason.find(row.shows), std::string::npos) << solution.reason;
  }
}

// Only a script the game itself plays to the ending counts: a search whose
// every candidate the game rejects finds nothing.
TEST(SolveSearch, CountsOnlyWhatTheReplayConfirms) {
  using namespace authoring::solver;
  using puzzle::Puzzle;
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
  EXPECT_EQ(report.replays, asked);
  EXPECT_EQ(report.replaysLost, report.replays);
  const std::string reason = NoRouteReason(board, report, false);
  EXPECT_NE(reason.find(authoring::Plural(asked, "candidate script", "candidate scripts") +
                        " replayed in the game, " + std::to_string(asked) + " of them lost)"),
            std::string::npos)
      << reason;
}

// A command about an item that is not where it names is one the game
// answers without a turn's effect: the simulator refuses it.
TEST(SolveSimulator, RefusesACommandAboutAnItemThatIsNotThere) {
  using namespace authoring::solver;
  using puzzle::Puzzle;
  const std::string world = kWorlds + "/eat_before_fight";  // Bread in the hall
  const Board board = MakeBoard(authoring::LoadModel(world), CountLoadDraws(world));
  Draws draws;
  Simulator sim(board, draws);
  Play play;
  ASSERT_EQ(sim.start(&play), Outcome::kGoesOn);
  const int bread = sim.floorMatch(play, kStart, "bread");
  ASSERT_GE(bread, 0);
  const auto with = [&](Verb verb) {
    Command command;
    command.verb = verb;
    command.item = static_cast<std::int16_t>(bread);
    return command;
  };
  for (Verb verb : {Verb::kDrop, Verb::kEat, Verb::kUnlockHere}) {
    Play tried = play;
    EXPECT_EQ(sim.apply(&tried, with(verb)), Outcome::kInvalid) << "not held yet";
  }
  ASSERT_EQ(sim.apply(&play, with(Verb::kGet)), Outcome::kGoesOn);
  EXPECT_EQ(sim.packMatch(play, "BREAD"), bread);
  Play again = play;
  EXPECT_EQ(sim.apply(&again, with(Verb::kGet)), Outcome::kInvalid) << "no longer on the floor";
  EXPECT_EQ(sim.floorMatch(play, kStart, "Bread"), -1);
}

// Where the first fights of a world can happen: walking into a room with
// enemies, a warp switch into one, and the gems, which send the player into
// the landing's. A warp into a pit with no way back brings nothing on.
TEST(SolvePuzzle, NamesEveryRoomWhereAFirstFightCanStart) {
  using namespace authoring::solver;
  using puzzle::Puzzle;
  const ScratchFolder world(
      {RoomRecord(24, 24, "Hall", "1 1 1 0") + RoomRecord(25, 24, "Portal", "0 1 0 0") +
           RoomRecord(30, 30, "Pit", "0 0 0 0") + RoomRecord(23, 24, "Chute", "1 0 0 0") +
           RoomRecord(40, 40, "Oubliette", "0 0 0 0") + RoomRecord(24, 25, "Gem Room", "0 0 0 1") +
           RoomRecord(0, 0, "Hidden Hall", "0 0 1 0") + RoomRecord(0, 1, "Tape Room", "0 0 0 1"),
       "Rat\n100\n10 1\n1 s\n30 30\nOgre\n100\n10 1\n1 s\n0 0\n",
       "24 25\n3\nRuby g\nSapphire g\nDiamond g\n0 1\n1\nSecurityTape t\n",
       "Lever 0\n2\n25 24 30 30\n23 24 40 40\n"});
  const Board board = MakeBoard(authoring::LoadModel(world.dir()), CountLoadDraws(world.dir()));
  Puzzle puzzle(board);
  const Puzzle::Exploration avoiding = puzzle.explore(1000, true);
  EXPECT_EQ(avoiding.verdict, Puzzle::Verdict::kUnwinnable);
  EXPECT_EQ(avoiding.firstFights, (std::vector<int>{CellAt(0, 0), CellAt(30, 30)}));
  std::vector<std::string> before;
  for (int id : avoiding.itemsBefore)
    before.push_back(board.items[static_cast<std::size_t>(id)].name);
  EXPECT_EQ(before, (std::vector<std::string>{"Ruby", "Sapphire", "Diamond"}));
  // With every fight won the gems lead to the tape.
  EXPECT_EQ(puzzle.explore(1000).verdict, Puzzle::Verdict::kWinnable);
}

TEST(SolveReplay, TellsAnEndingFromAScriptThatStopsShort) {
  const std::string walkthrough = FileBytes(fs::path(DUSK_WALKTHROUGH_CASE_DIR) / "input");
  const auto whole = authoring::solver::ReplayScript(DUSK_WORLD_DIR, walkthrough);
  EXPECT_EQ(whole.ending, DuskEnding::Won);
  EXPECT_FALSE(whole.inputLeft);
  EXPECT_EQ(whole.status, 1);
  const auto cut = authoring::solver::ReplayScript(DUSK_WORLD_DIR, walkthrough.substr(0, 400));
  EXPECT_EQ(cut.ending, DuskEnding::Quit);
  const auto longer = authoring::solver::ReplayScript(DUSK_WORLD_DIR, walkthrough + "look\n");
  EXPECT_EQ(longer.ending, DuskEnding::Won);
  EXPECT_TRUE(longer.inputLeft);
}

}  // namespace
