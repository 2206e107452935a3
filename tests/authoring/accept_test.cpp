// The acceptance file of a world: what a line must hold, what an accepted
// warning becomes, and the warnings about acceptances that accept nothing.
#include "authoring/check/accept.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "authoring/check/check.h"
#include "command_run.h"
#include "small_world.h"
#include "sys/console.h"

namespace {

using authoring::Acceptances;
using authoring::Finding;
using authoring::Severity;

Acceptances Read(const std::string& text) {
  const std::unique_ptr<InStream> stream = MemoryStream(text);
  return authoring::ReadAcceptances(stream.get());
}

std::vector<std::string> Lines(const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  for (const Finding& finding : findings) lines.push_back(authoring::FormatFinding("", finding));
  return lines;
}

TEST(AcceptanceFile, ReadsFileLineNameAndReasonAroundCommentsAndBlankLines) {
  // Saved by Notepad: a byte-order mark and CR LF line ends; tabs between fields.
  const Acceptances read = Read(
      "\xEF\xBB\xBF# the doors\r\n\r\n  rooms1.dat:175 one-way-exit   out, never back in  \r\n"
      "   # indented comment\n\titems1.dat:3\ttext-cut\tthe name is long # on purpose\n#" +
      std::string(600, '-'));
  EXPECT_TRUE(read.problems.empty()) << Lines(read.problems)[0];
  ASSERT_EQ(read.accepted.size(), 2u);
  EXPECT_EQ(read.accepted[0].warning.file, "rooms1.dat");
  EXPECT_EQ(read.accepted[0].warning.line, 175);
  EXPECT_EQ(read.accepted[0].name, "one-way-exit");
  EXPECT_EQ(read.accepted[0].reason, "out, never back in");
  EXPECT_EQ(read.accepted[0].origin.line, 3);
  EXPECT_EQ(read.accepted[1].reason, "the name is long # on purpose");
  EXPECT_EQ(read.accepted[1].origin.line, 5);
}

TEST(AcceptanceFile, EachLineThatIsNoAcceptanceIsAnErrorAtItsLine) {
  const std::string names =
      "crlf-line-ends, text-cut, named-again, one-way-exit, unreachable-room, "
      "unlocks-unlocked-room, replaced-switch, missing-gem, unreachable-gem, stuck-room, "
      "enemy-at-start, range-mostly-rock, dead-end, exits-disagree, hit-percentage, "
      "description-line-end, not-a-key";
  const struct {
    std::string line;
    std::string error;
  } table[] = {
      {"one-way-exit rooms1.dat 175 a door",
       "expected FILE:LINE first, the warning's file and line as check gives them "
       "(rooms1.dat:175)"},
      {"rooms.dat:175 one-way-exit a door",
       "'rooms.dat' is none of the world's files rooms1.dat, enemies3.dat, items1.dat, "
       "switches3.dat (written without a folder)"},
      {"worlds/duskmire/rooms1.dat:175 one-way-exit a door",
       "'worlds/duskmire/rooms1.dat' is none of the world's files rooms1.dat, enemies3.dat, "
       "items1.dat, switches3.dat (written without a folder)"},
      {"rooms1.dat: one-way-exit a door",
       "expected the warning's line after 'rooms1.dat:', a number from 1"},
      {"rooms1.dat:0 one-way-exit a door",
       "expected the warning's line after 'rooms1.dat:', a number from 1"},
      {"rooms1.dat:17x one-way-exit a door",
       "expected the warning's line after 'rooms1.dat:', a number from 1"},
      {"rooms1.dat:1234567890 one-way-exit a door",
       "expected the warning's line after 'rooms1.dat:', a number from 1"},
      {"rooms1.dat:175",
       "expected the warning's name after rooms1.dat:175, as check shows it in "
       "brackets"},
      {"rooms1.dat:175 [one-way-exit] a door",
       "'[one-way-exit]' is no warning's name; the names are " + names},
      {"accepted-warnings.txt:2 unused-acceptance stale",
       "'accepted-warnings.txt' is none of the world's files rooms1.dat, enemies3.dat, "
       "items1.dat, switches3.dat (written without a folder)"},
      {"rooms1.dat:2 unused-acceptance stale",
       "an unused acceptance cannot be accepted: correct or remove the one it names"},
      {"rooms1.dat:175 one-way-exit  \t ",
       "the acceptance gives no reason: say after the name why the warning is meant"},
      {"rooms1.dat:175 one-way-exit " + std::string(500, 'x'),
       "the line is longer than 500 characters; an acceptance is FILE:LINE, a warning's name and "
       "a reason"},
  };
  for (const auto& row : table) {
    const Acceptances read = Read("# first\n" + row.line + "\nrooms1.dat:9 text-cut fine\n");
    EXPECT_EQ(Lines(read.problems),
              std::vector<std::string>{"accepted-warnings.txt:2: error: " + row.error})
        << row.line;
    EXPECT_EQ(read.accepted.size(), 1u) << row.line;
  }
}

const Finding kOneWay{Severity::kWarning, {"rooms1.dat", 175}, "a one-way door", "one-way-exit"};

TEST(AcceptanceFile, AnAcceptedWarningIsANoteWithItsReasonAndNotCounted) {
  std::vector<Finding> findings = {
      {Severity::kError, {"rooms1.dat", 175}, "an exit into rock"},
      kOneWay,
      {Severity::kNote, {"rooms1.dat", 170}, "more about it"},
      {Severity::kWarning, {"rooms1.dat", 175}, "a title cut", "text-cut"},
      {Severity::kWarning, {"rooms1.dat", 176}, "another one-way door", "one-way-exit"},
  };
  authoring::ApplyAcceptances(Read("rooms1.dat:175 one-way-exit the gatehouse\n"), &findings);
  EXPECT_EQ(Lines(findings), (std::vector<std::string>{
                                 "rooms1.dat:175: error: an exit into rock",
                                 "rooms1.dat:175: note: accepted: a one-way door [one-way-exit]",
                                 "accepted-warnings.txt:1: note: accepted here: the gatehouse",
                                 "rooms1.dat:170: note: more about it",
                                 "rooms1.dat:175: warning: a title cut [text-cut]",
                                 "rooms1.dat:176: warning: another one-way door [one-way-exit]",
                             }));
  EXPECT_EQ(authoring::Summary(findings), "1 error, 2 warnings (1 accepted)");
}

TEST(AcceptanceFile, AnAcceptanceThatAcceptsNothingIsAWarning) {
  std::vector<Finding> findings = {kOneWay};
  const Acceptances acceptances = Read(
      "rooms1.dat:175 one-way-exit the gatehouse\n"
      "rooms1.dat:175 one-way-exit the gatehouse again\n"
      "rooms1.dat:170 one-way-exit the lines moved\n"
      "items1.dat:170 one-way-exit no such warning in that file\n"
      "bad line\n");
  authoring::ApplyAcceptances(acceptances, &findings);
  EXPECT_EQ(Lines(findings),
            (std::vector<std::string>{
                "rooms1.dat:175: note: accepted: a one-way door [one-way-exit]",
                "accepted-warnings.txt:1: note: accepted here: the gatehouse",
                "accepted-warnings.txt:2: warning: line 1 accepts the same warning already "
                "[unused-acceptance]",
                "accepted-warnings.txt:3: warning: this acceptance matches no warning: check gives "
                "no one-way-exit warning at rooms1.dat:170 [unused-acceptance]",
                "accepted-warnings.txt:4: warning: this acceptance matches no warning: check gives "
                "no one-way-exit warning at items1.dat:170 [unused-acceptance]",
                "accepted-warnings.txt:5: error: expected FILE:LINE first, the warning's file and "
                "line as check gives them (rooms1.dat:175)",
            }));

  // The acceptance of a warning whose line moved names where it went.
  findings = {kOneWay};
  authoring::ApplyAcceptances(Read("rooms1.dat:170 one-way-exit the lines moved\n"), &findings);
  EXPECT_EQ(Lines(findings).back(),
            "accepted-warnings.txt:1: warning: this acceptance matches no warning: check gives no "
            "one-way-exit warning at rooms1.dat:170 (check gives one at rooms1.dat:175: did the "
            "file's lines move?) [unused-acceptance]");
}

// While a file stops loading, a warning may be folded or never found: its
// acceptance is not stale, but set aside; --all still uses it.
TEST(AcceptanceFile, WhileAFileStopsLoadingAnUnmatchedAcceptanceIsSetAside) {
  WorldFiles files = GoodWorld();
  files.rooms = kStartRoom + RoomRecord(25, 24, "Vault", "0 0 0 0") +
                "\n26 24\nAttic\n~Dusty.\n~\n1 0 0\n0\n";
  const ScratchFolder world(files);
  const std::string dir = world.dir();
  std::ofstream(dir + "/accepted-warnings.txt")
      << "rooms1.dat:5 one-way-exit the vault is a trap\nrooms1.dat:30 one-way-exit past the "
         "stop\n";
  const CommandRun folded = RunCommand(authoring::CheckMain, {dir});
  EXPECT_EQ(folded.out.find("unused-acceptance"), std::string::npos) << folded.out;
  EXPECT_EQ(folded.out.find("one-way-exit"), std::string::npos) << folded.out;
  const CommandRun all = RunCommand(authoring::CheckMain, {"--all", dir});
  EXPECT_NE(all.out.find("/rooms1.dat:5: note: accepted: the exit north"), std::string::npos)
      << all.out;
  EXPECT_EQ(all.out.find("unused-acceptance"), std::string::npos) << all.out;
}

TEST(AcceptanceFile, CheckReadsItFromTheWorldsFolder) {
  WorldFiles files = GoodWorld();
  files.rooms = kStartRoom + RoomRecord(25, 24, "Vault", "0 0 0 0");
  const ScratchFolder world(files);
  const std::string dir = world.dir();
  const std::string warning =
      "/rooms1.dat:5: warning: the exit north of (24, 24) 'Start' into (25, 24) 'Vault' has no "
      "way back: that room has no exit south (fine if the door is meant to be one-way) "
      "[one-way-exit]\n";
  CommandRun run = RunCommand(authoring::CheckMain, {"--werror", dir});
  EXPECT_EQ(run.status, authoring::kExitFindings);
  EXPECT_EQ(run.out, dir + warning + "0 errors, 1 warning\n");

  std::ofstream(dir + "/accepted-warnings.txt")
      << "rooms1.dat:5 one-way-exit the vault is a trap\n";
  run = RunCommand(authoring::CheckMain, {"--werror", dir});
  EXPECT_EQ(run.status, authoring::kExitClean);
  EXPECT_EQ(run.out, dir +
                         "/rooms1.dat:5: note: accepted: the exit north of (24, 24) 'Start' into "
                         "(25, 24) 'Vault' has no way back: that room has no exit south (fine if "
                         "the door is meant to be one-way) [one-way-exit]\n" +
                         dir +
                         "/accepted-warnings.txt:1: note: accepted here: the vault is a trap\n"
                         "0 errors, 0 warnings (1 accepted)\n");

  // A line of the file that is no acceptance is an error: the check fails without --werror.
  std::ofstream(dir + "/accepted-warnings.txt") << "rooms1.dat:5 one-way-exit\n";
  run = RunCommand(authoring::CheckMain, {dir});
  EXPECT_EQ(run.status, authoring::kExitFindings);
  EXPECT_EQ(run.out, dir + warning + dir +
                         "/accepted-warnings.txt:1: error: the acceptance gives no reason: say "
                         "after the name why the warning is meant\n1 error, 1 warning\n");
}

}  // namespace
