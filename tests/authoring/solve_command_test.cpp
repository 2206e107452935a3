// `duskmire-world solve` as a command: what each verdict prints where, and
// the exit status it gives.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/solve/solve.h"
#include "command_run.h"

namespace {

const std::string kWorlds = std::string(DUSK_AUTHORING_TEST_DIR) + "/solve";

bool StartsWith(const std::string& text, const std::string& start) {
  return text.starts_with(start);
}

TEST(SolveCommand, ASolvedWorldPrintsItsScriptAndWithOptionsThePlanAndTheSearch) {
  const std::string world = kWorlds + "/warp_switch";
  const CommandRun run = RunCommand(authoring::SolveMain,
                                    {"--stats", "--explain", "--max-seconds", "30", world + "/"});
  EXPECT_EQ(run.status, authoring::kExitSolved);
  EXPECT_EQ(run.out, authoring::SolveWorld(world).script);
  std::istringstream lines(run.err);
  std::string stats;
  std::getline(lines, stats);
  // The figures are the search's own; the words agree with them.
  EXPECT_TRUE(std::regex_match(
      stats, std::regex("solve: [0-9]+ situations? explored \\([0-9]+ of the puzzle, [0-9]+ route "
                        "steps?\\), [0-9]+ turns? simulated, [0-9]+ scripts? replayed, [0-9]+ ms")))
      << stats;
  EXPECT_TRUE(std::regex_search(stats, std::regex("[^0-9]1 script replayed"))) << stats;
  const std::string plan = run.err.substr(stats.size() + 1);
  EXPECT_EQ(plan,
            "1. throw the switch in Cell (24, 24): it sends you to Tape Room (30, 30)\n"
            "2. get SecurityTape in Tape Room (30, 30)\n"
            "Checked: the game, fed these commands, plays its ending.\n");
}

// Every verdict but a win: nothing on standard output, one line on standard
// error naming the folder as given (without its trailing slash).
TEST(SolveCommand, EveryOtherVerdictIsOneLineOnStandardError) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string start;
  } table[] = {
      {{kWorlds + "/no_key/"},
       authoring::kExitUnwinnable,
       "duskmire-world solve: " + kWorlds +
           "/no_key cannot be won: the SecurityTape lies in Vault "
           "(25, 24), which is locked"},
      {{kWorlds + "/missing_switch_file"},
       authoring::kExitUnreadable,
       "duskmire-world solve: " + kWorlds + "/missing_switch_file: cannot read switches3.dat\n"},
      {{"--max-steps", "1", DUSK_WORLD_DIR},
       authoring::kExitUndecided,
       "duskmire-world solve: " + std::string(DUSK_WORLD_DIR) +
           ": undecided: no winning route was found within the limits (1 step in "},
  };
  for (const auto& row : table) {
    const CommandRun run = RunCommand(authoring::SolveMain, row.args);
    EXPECT_EQ(run.status, row.status) << row.start;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(StartsWith(run.err, row.start)) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

TEST(SolveCommand, ALimitMustBeAPositiveNumber) {
  for (const std::string value : {"0", "-3", "ten", "5s", ""}) {
    const CommandRun run =
        RunCommand(authoring::SolveMain, {"--max-steps", value, kWorlds + "/warp_switch"});
    EXPECT_EQ(run.status, authoring::kExitUsage) << value;
    EXPECT_TRUE(StartsWith(run.err,
                           "duskmire-world solve: --max-steps needs a positive number, "
                           "not '" +
                               value + "'\nusage: duskmire-world solve "))
        << run.err;
  }
}

}  // namespace
