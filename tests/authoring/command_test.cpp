// The one reader of the subcommands' command lines: the same mistake gets the
// same words on every subcommand.
#include "authoring/cli/command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "authoring/check/check.h"
#include "authoring/cli/words.h"
#include "authoring/hint/hint.h"
#include "authoring/map/map.h"
#include "authoring/solve/solve.h"
#include "scratch_folder.h"

namespace {

using authoring::Command;

// What one reading gives back, with the text of each stream kept apart so that a test can tell a
// message on standard output from one on standard error.
struct Read {
  authoring::ReadResult result;
  std::string out;
  std::string err;
};

// Each call gets fresh streams, so a case sees only its own output; their text is taken after the
// reader has returned.
Read ReadLine(const Command& command, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  authoring::ReadResult result = authoring::ReadCommandLine(command, args, out, err);
  return {std::move(result), out.str(), err.str()};
}

TEST(CommandLine, OptionsValuesAndTheFolderAsGiven) {
  const ScratchFolder world;
  // The folder stands between two options: "40" must go to --max-steps and not count as a folder,
  // and --explain must still be read after the folder.
  const Read read =
      ReadLine(authoring::kSolveCommand, {"--max-steps", "40", world.dir() + "//", "--explain"});
  // An assertion that stops the test, since the lines below look inside the result, which is empty
  // when reading fails.
  ASSERT_TRUE(read.result.line) << read.err;
  // The two slashes added above are gone from the folder that is handed on.
  EXPECT_EQ(read.result.line->dir, world.dir());
  EXPECT_TRUE(read.result.line->has("--explain"));
  EXPECT_FALSE(read.result.line->has("--stats"));
  EXPECT_EQ(read.result.line->options.at("--max-steps"), "40");
  EXPECT_EQ(read.out + read.err, "");

  // No arguments at all are valid: the folder stays empty here and is not replaced by a path.
  const Read here = ReadLine(authoring::kMapCommand, {});
  ASSERT_TRUE(here.result.line);
  EXPECT_EQ(here.result.line->dir, "");
  EXPECT_TRUE(here.result.line->options.empty());
}

// Each mistake, on each subcommand that can make it: one line that names it,
// then the usage, on standard error; status 2.
TEST(CommandLine, AMistakeIsNamedInTheSameWordsOnEverySubcommand) {
  const ScratchFolder world;
  const std::string dir = world.dir();
  const struct {
    const Command& command;
    std::vector<std::string> args;
    // Only the part that differs: the program's name before it and the usage line after it are
    // added in the loop.
    std::string complaint;
  } table[] = {
      {authoring::kCheckCommand, {"--strict", dir}, "check: unknown option '--strict'"},
      {authoring::kMapCommand, {"-x"}, "map: unknown option '-x'"},
      {authoring::kSolveCommand, {dir, "--fast"}, "solve: unknown option '--fast'"},
      {authoring::kCheckCommand,
       {dir, "other"},
       "check: one folder only, not '" + dir + "' and 'other'"},
      {authoring::kSolveCommand,
       {dir, dir},
       "solve: one folder only, not '" + dir + "' and '" + dir + "'"},
      {authoring::kMapCommand, {dir, "--svg"}, "map: --svg must be followed by FILE"},
      {authoring::kSolveCommand, {"--max-steps"}, "solve: --max-steps must be followed by N"},
      {authoring::kCheckCommand, {"--werror", "--werror"}, "check: --werror is given twice"},
      {authoring::kMapCommand, {"--svg", "a", "--svg", "b"}, "map: --svg is given twice"},
      {authoring::kHintCommand, {"--level"}, "hint: --level must be followed by 1|2|3"},
  };
  for (const auto& row : table) {
    const Read read = ReadLine(row.command, row.args);
    EXPECT_FALSE(read.result.line);
    EXPECT_EQ(read.result.status, authoring::kExitUsage);
    EXPECT_EQ(read.out, "");
    // The whole text is compared, so a second complaint or a missing usage line fails too.
    EXPECT_EQ(read.err,
              "duskmire-world " + row.complaint + "\n" + authoring::UsageLine(row.command) + "\n");
  }
}

TEST(CommandLine, AFolderThatIsNoneIsUnreadable) {
  const ScratchFolder world;
  // Pointers, because a braced list of commands would hold copies of them.
  for (const Command* command : {&authoring::kCheckCommand, &authoring::kMapCommand,
                                 &authoring::kSolveCommand, &authoring::kHintCommand}) {
    const Read read = ReadLine(*command, {world.dir() + "/none/"});
    EXPECT_FALSE(read.result.line);
    EXPECT_EQ(read.result.status, authoring::kExitUnreadable);
    // The folder is quoted as typed, with its last slash, and no usage follows: the command line
    // itself was well formed.
    EXPECT_EQ(read.err, "duskmire-world " + std::string(command->name) +
                            ": cannot read the folder '" + world.dir() + "/none/'\n");
  }
}

TEST(CommandLine, HelpListsEveryOptionOnStandardOutput) {
  // In the second line, -h wins although an unknown option follows it and a folder name precedes
  // it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"x", "-h", "--bad"}}) {
    const Read read = ReadLine(authoring::kMapCommand, args);
    // Help gives no line to run either, so only the status tells it from a mistake.
    EXPECT_FALSE(read.result.line);
    EXPECT_EQ(read.result.status, authoring::kExitClean);
    EXPECT_EQ(read.err, "");
    EXPECT_EQ(read.out,
              "usage: duskmire-world map [--svg FILE] [DIR]\n"
              "draw the world in DIR as a text map, or as an SVG picture\n"
              "  --svg FILE  draw an SVG picture into FILE instead of the text map\n"
              "  DIR         the world's folder (default: the current one)\n");
  }
}

TEST(Words, PluralAndTrimmedFolder) {
  EXPECT_EQ(authoring::Plural(1, "key", "keys"), "1 key");
  // Only 1 takes the singular; zero takes the plural.
  EXPECT_EQ(authoring::Plural(0, "key", "keys"), "0 keys");
  EXPECT_EQ(authoring::Plural(std::size_t{2}, "key", "keys"), "2 keys");
  EXPECT_EQ(authoring::TrimmedFolder("worlds/mine///"), "worlds/mine");
  // Trimming must leave the root's own slash, or the root would turn into the empty folder.
  EXPECT_EQ(authoring::TrimmedFolder("/"), "/");
  EXPECT_EQ(authoring::TrimmedFolder("//"), "/");
  EXPECT_EQ(authoring::TrimmedFolder(""), "");
}

}  // namespace
