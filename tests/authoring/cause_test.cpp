// The slips that stop a file's loading, each made once in a small world
// that is otherwise good: `check` leads with the slip, at its own line, and
// folds what only follows from the stop into one note.
#include "authoring/check/cause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/check/check.h"
#include "authoring/model/model.h"
#include "data/files.h"
#include "scratch_folder.h"

namespace {

using authoring::CheckWorld;
using authoring::Fallout;
using authoring::FindCause;
using authoring::Finding;
using authoring::FormatFinding;
using authoring::LoadModel;
using authoring::Severity;

// Seven rooms: the Chapel opens with the IronKey, the Vault with the lever
// in the Armoury; the Vault's trapdoor warps down to the Crypt at (0, 0),
// whose lever warps back up to the Courtyard (not to the Gatehouse, where the
// gems, once brought together, would send the player down again for good).
// Clean: no finding at all.
const std::string kRooms =
    "24 24\nGatehouse\n~A cold gatehouse. A courtyard lies north, the armoury east.\n~\n"
    "1 0 1 0\n0\n\n"  // lines 1-7
    "25 24\nCourtyard\n~Weeds between the flagstones. The chapel is north, a well east,\n"
    "the gatehouse south.\n~\n1 1 1 0\n0\n\n"  // lines 8-15
    "26 24\nChapel\n~Broken pews and a cracked altar. The courtyard is south.\n~\n"
    "0 1 0 0\n1\n\n"  // lines 16-22
    "24 25\nArmoury\n~Racks along the walls hold spears, all rusted. A lever stands in the\n"
    "corner. The gatehouse is west, the well north.\n~\n1 0 0 1\n0\n\n"  // lines 23-30
    "25 25\nWell\n~A deep well. The courtyard is west, the armoury south, a vault east.\n~\n"
    "0 1 1 1\n0\n\n"  // lines 31-37
    "25 26\nVault\n~An iron vault. A trapdoor in the floor. The well is west.\n~\n"
    "0 0 0 1\n1\n\n"  // lines 38-44
    "0 0\nCrypt\n~A low crypt under the world. A lever on the wall.\n~\n0 0 0 0\n0\n";
const std::string kItems =
    "24 24\n1\nLantern t\n"
    "25 25\n2\nIronKey k\nRuby g\n"  // lines 4-7
    "26 24\n1\nSapphire g\n"
    "24 25\n1\nDiamond g\n"
    "25 26\n1\nSecurityTape t\n";  // lines 14-16
const std::string kEnemies =
    "Rat\n8\n2 0.5\n2 s\n25 24\n24 25\n"  // lines 1-6
    "Ghoul\n20\n4 0.7\n1 s\n26 24\n"      // lines 7-11
    "Bat\n6\n1 0.4\n2 r\n24 27 24 27\n";
const std::string kSwitches = "Lever 1\n24 25 25 26\n2\n25 26 0 0\n0 0 25 24\n";

WorldFiles Keep() { return {kRooms, kEnemies, kItems, kSwitches}; }

// The world with `from` in one of its files, where it stands once, made `to`.
WorldFiles Slip(std::optional<std::string> WorldFiles::*file, const std::string& from,
                const std::string& to) {
  WorldFiles files = Keep();
  std::string& text = *(files.*file);
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
  text.replace(at, from.size(), to);
  return files;
}

std::vector<std::string> Report(const WorldFiles& files, Fallout fallout = Fallout::kFolded) {
  const ScratchFolder world(files);
  std::vector<std::string> lines;
  for (const Finding& finding : CheckWorld(LoadModel(world.dir()), fallout)) {
    lines.push_back(FormatFinding("", finding));
  }
  return lines;
}

std::string Folded(int findings) {
  return "note: " + std::to_string(findings) +
         (findings == 1 ? " more finding" : " more findings") +
         " may follow from loading stopping here; fix the cause above and check again (--all "
         "lists them)";
}

const std::string kByteOrderMark = "\xEF\xBB\xBF";
const std::string kByteOrderMarkCause =
    "error: the file starts with a byte-order mark (the bytes 0xef 0xbb 0xbf, which some editors "
    "put at the start of a UTF-8 file and do not show): the game reads them as text where the "
    "first record's cell should be; save the file as UTF-8 without a byte-order mark";
const std::string kReadOutOfStep =
    ": the game reads as many items as the count says, so what follows is read out of step; "
    "make the count ";

struct Slipped {
  const char* what;
  WorldFiles files;
  std::vector<std::string> report;
};

void PrintTo(const Slipped& slipped, std::ostream* os) { *os << slipped.what; }

std::vector<Slipped> Slips() {
  using F = WorldFiles;
  return {
      {"a description's closing delimiter left out",
       Slip(&F::rooms, "the gatehouse south.\n~\n", "the gatehouse south.\n"),
       {"rooms1.dat:10: error: the description opened here with '~' is not closed: it runs on "
        "over the next room's cell on line 15 and ends at the '~' on line 17; put its closing "
        "'~' before line 12, the room's exit flags",
        "rooms1.dat:17: error: expected four exit flags; loading stopped here",
        "rooms1.dat:17: " + Folded(18)}},
      {"a delimiter typed inside a description",
       Slip(&F::rooms, "hold spears", "hold ~40 spears"),
       {"rooms1.dat:25: error: a '~' inside the description ('~40 spears, all rusted. A ...') "
        "closes it here, and the text after it is read as the exit flags: a description cannot "
        "hold its delimiter; leave the '~' out, or open and close the description with a "
        "character it does not hold",
        "rooms1.dat:25: error: expected four exit flags; loading stopped here",
        "rooms1.dat:25: " + Folded(16)}},
      {"three exit flags",
       Slip(&F::rooms, "1 1 1 0\n", "1 1 1\n"),
       {"rooms1.dat:13: error: this line has three exit flags, but a room has four (north, "
        "south, east, west): the lock flag after them is read as the fourth, and everything "
        "after it one number early; add the missing flag (0 for no exit)",
        "rooms1.dat:17: error: expected the room's cell, two numbers; loading stopped here",
        "rooms1.dat:17: " + Folded(19)}},
      {"a byte-order mark before the rooms",
       Slip(&F::rooms, "24 24\nGate", kByteOrderMark + "24 24\nGate"),
       {"rooms1.dat:1: " + kByteOrderMarkCause,
        "rooms1.dat:1: error: expected the room's cell, two numbers; loading stopped here",
        "rooms1.dat:1: " + Folded(19)}},
      {"a byte-order mark before the items",
       Slip(&F::items, "24 24\n1\nLantern", kByteOrderMark + "24 24\n1\nLantern"),
       {"items1.dat:1: " + kByteOrderMarkCause,
        "items1.dat:1: error: expected the items' cell, two numbers; loading stopped here",
        "items1.dat:1: " + Folded(2)}},
      {"an item count one too low",
       Slip(&F::items, "25 25\n2\n", "25 25\n1\n"),
       {"items1.dat:5: error: the count says 1 item, but 2 follow before the next record's cell "
        "on line 8" +
            kReadOutOfStep + "2",
        "items1.dat:7: error: expected the items' cell, two numbers; loading stopped here",
        "items1.dat:7: " + Folded(1)}},
      {"an item count one too high",
       Slip(&F::items, "25 25\n2\n", "25 25\n3\n"),
       {"items1.dat:5: error: the count says 3 items, but 2 follow before the next record's cell "
        "on line 8" +
            kReadOutOfStep + "2",
        "items1.dat:10: error: expected the number of items; loading stopped here",
        "items1.dat:10: " + Folded(4)}},
      {"an item name of two words",
       Slip(&F::items, "SecurityTape t", "Security Tape t"),
       {"items1.dat:16: error: the item name 'Security Tape' is 2 words, but a name is one word, "
        "then the type letter: the game takes 'Security' as the name and 'T' as its type letter; "
        "write 'SecurityTape t'",
        "items1.dat:16: error: expected the items' cell, two numbers; loading stopped here",
        "items1.dat:16: " + Folded(3)}},
      // Nothing of the world's meaning hangs on the enemies: no fallout.
      {"a decimal comma in a hit factor",
       Slip(&F::enemies, "4 0.7", "4 0,7"),
       {"enemies3.dat:9: error: '0,7' is written with a decimal comma, but the game reads a "
        "number with a point: it reads 0 and stops at the comma; write 0.7",
        "enemies3.dat:9: error: expected the number of placements; loading stopped here"}},
      {"two placements promised, one given",
       Slip(&F::enemies, "25 24\n24 25\n", "25 24\n"),
       {"enemies3.dat:4: error: the count says 2 placements, but 1 follows before the next "
        "enemy, 'Ghoul', on line 6: the game reads as many placement lines as the count says; "
        "make the count 1",
        "enemies3.dat:6: error: expected a placement line, two numbers; loading stopped here"}},
      {"one placement promised, two given",
       Slip(&F::enemies, "2 s\n25 24", "1 s\n25 24"),
       {"enemies3.dat:4: error: the count says 1 placement, but 2 follow before the next enemy, "
        "'Ghoul', on line 7: the game reads as many placement lines as the count says; make the "
        "count 2",
        "enemies3.dat:7: error: expected the enemy's health, a number; loading stopped here"}},
      {"the warp count forgotten",
       Slip(&F::switches, "2\n25 26", "25 26"),
       {"switches3.dat:3: error: the number of warp switches is missing: this switch line stands "
        "where that count belongs, so its first number is read as the count; add a line with the "
        "number of warp switches, 2, before it",
        "switches3.dat:4: error: the file ends inside this record; loading stopped here",
        "switches3.dat:4: " + Folded(2)}},
  };
}

class SlipThatStopsLoading : public ::testing::TestWithParam<Slipped> {};

TEST_P(SlipThatStopsLoading, LeadsTheReportAtItsOwnLine) {
  const std::vector<std::string> report = Report(GetParam().files);
  EXPECT_EQ(report, GetParam().report);
  EXPECT_LE(std::count_if(report.begin(), report.end(),
                          [](const std::string& line) {
                            return line.find(": error: ") != std::string::npos;
                          }),
            3);
}

// What --all lists: everything the folded report says, in its order, and
// the findings the note counts besides.
TEST_P(SlipThatStopsLoading, AllListsWhatTheNoteFolds) {
  std::vector<std::string> folded = Report(GetParam().files);
  const std::vector<std::string> listed = Report(GetParam().files, Fallout::kListed);
  const bool folds =
      folded.back().find("may follow from loading stopping here") != std::string::npos;
  if (folds) folded.pop_back();
  EXPECT_EQ(listed.size() > folded.size(), folds);
  auto next = listed.begin();
  for (const std::string& line : folded) {
    next = std::find(next, listed.end(), line);
    ASSERT_NE(next, listed.end()) << line;
  }
}

std::string CaseName(const ::testing::TestParamInfo<Slipped>& info) {
  std::string name;
  for (const char* c = info.param.what; *c != '\0'; ++c) {
    name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(OneSlipEach, SlipThatStopsLoading, ::testing::ValuesIn(Slips()), CaseName);

TEST(SlipThatStopsLoading, TheWorldWithoutASlipIsClean) { EXPECT_TRUE(Report(Keep()).empty()); }

// Findings that no stop can bring about stay listed: a room named twice
// before the rooms stop, a switch in rock beside the enemies' stop.
TEST(SlipThatStopsLoading, FindingsThatCannotFollowStayListed) {
  WorldFiles files = Slip(&WorldFiles::rooms, "hold spears", "hold ~40 spears");
  files.rooms = "24 24\nGatehouse\n~Again.\n~\n0 0 0 0\n0\n\n" + *files.rooms;
  std::vector<std::string> report = Report(files);
  ASSERT_EQ(report.size(), 4u);
  EXPECT_EQ(report.back(),
            "rooms1.dat:8: warning: (24, 24) is named again: this record replaces the title and "
            "description of the one on line 1 and adds its exits [named-again]");

  files = Slip(&WorldFiles::enemies, "4 0.7", "4 0,7");
  files.switches = "Lever 1\n24 25 25 26\n3\n25 26 0 0\n0 0 25 24\n40 40 24 24\n";
  report = Report(files);
  ASSERT_EQ(report.size(), 3u);
  EXPECT_EQ(report.back(),
            "switches3.dat:6: error: the switch stands in rock at (40, 40), where no player can "
            "throw it");
}

// Slips in files of other layouts, where a diagnosis must hold back, and the
// ends of files.
struct RawCase {
  const char* what;
  const char* file;
  std::string text;
  int stopLine;
  std::string cause;  // "LINE: TEXT", "" for none
};

void PrintTo(const RawCase& c, std::ostream* os) { *os << c.what; }

class CauseOfRawText : public ::testing::TestWithParam<RawCase> {};

TEST_P(CauseOfRawText, IsFoundOrNot) {
  const RawCase& c = GetParam();
  const auto cause = FindCause(c.file, c.text, c.stopLine);
  EXPECT_EQ(cause ? std::to_string(cause->origin.line) + ": " + cause->text : "", c.cause);
}

std::string RawName(const ::testing::TestParamInfo<RawCase>& info) {
  std::string name;
  for (const char* c = info.param.what; *c != '\0'; ++c) {
    name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CauseOfRawText,
    ::testing::Values(
        RawCase{"rooms that do not stop", DATA_ROOM_FILE, kRooms, 3, ""},
        // In the enemy file the mark is read as part of the first name.
        RawCase{"a byte-order mark before an enemy's name", DATA_ENEMY_FILE,
                kByteOrderMark + "Rat\n5\n1 0,5\n", 1,
                "3: '0,5' is written with a decimal comma, but the game reads a number with a "
                "point: it reads 0 and stops at the comma; write 0.5"},
        RawCase{"a description run on without exit flags before the next cell", DATA_ROOM_FILE,
                "24 24\nStart\n~Dark.\n\n25 24\nHall\n~Cold.\n~\n0 0 0 0\n0\n", 7,
                "3: the description opened here with '~' is not closed: it runs on over the next "
                "room's cell on line 5 and ends at the '~' on line 7; put its closing '~' where "
                "its text ends"},
        RawCase{"three exit flags in the last room", DATA_ROOM_FILE,
                "24 24\nStart\n~Dark.\n~\n1 0 1\n0\n", 1,
                "5: this line has three exit flags, but a room has four (north, south, east, "
                "west): the lock flag after them is read as the fourth, and everything after it "
                "one number early; add the missing flag (0 for no exit)"},
        RawCase{"three exit flags and no lock at the end", DATA_ROOM_FILE,
                "24 24\nStart\n~Dark.\n~\n1 0 1\n", 1, ""},
        RawCase{"a closing delimiter followed by a word", DATA_ROOM_FILE,
                "24 24\nStart\n~Dark.~ x\n1 0 0 0\n0\n", 3, ""},
        RawCase{"an item count one too high at the end", DATA_ITEM_FILE, "24 24\n2\nLamp t\n", 1,
                "2: the count says 2 items, but 1 follows before the end of the file" +
                    kReadOutOfStep + "1"},
        RawCase{"items on the count's line", DATA_ITEM_FILE, "24 24 3 Lamp t\nKey k\n", 1, ""},
        RawCase{"an item without its letter", DATA_ITEM_FILE, "24 24\n2\nLamp\nKey k\n", 1, ""},
        RawCase{"a placement line short at the end", DATA_ENEMY_FILE, "Rat\n5\n1 0.5\n2 s\n24 24\n",
                1,
                "4: the count says 2 placements, but 1 follows before the end of the file: the "
                "game reads as many placement lines as the count says; make the count 1"},
        RawCase{"a comma after a real number", DATA_ENEMY_FILE, "Rat\n5\n1 0.5,\n1 s\n", 3, ""},
        RawCase{"a placement count far too high", DATA_ENEMY_FILE,
                "Rat\n5\n1 0.5\n2147483647 s\n24 24\n", 1,
                "4: the count says 2147483647 placements, but 1 follows before the end of the "
                "file: the game reads as many placement lines as the count says; make the count 1"},
        RawCase{"placements of three numbers", DATA_ENEMY_FILE, "Rat\n5\n1 0.5\n2 s\n24 24 1\n", 1,
                ""},
        RawCase{"an unlock count one too high", DATA_SWITCH_FILE, "Lever 2\n24 25 25 26\n0\n", 3,
                "1: the count says 2 unlock switches, but 1 follows before the number of warp "
                "switches on line 3; make the count 1"},
        RawCase{"an unlock count one too low", DATA_SWITCH_FILE,
                "Lever 0\n24 25 25 26\n1\n25 26 0 0\n", 4,
                "1: the count says 0 unlock switches, but 1 follows before the number of warp "
                "switches on line 3; make the count 1"},
        RawCase{"a warp count one too high", DATA_SWITCH_FILE, "Lever 0\n1\n", 2,
                "2: the count says 1 warp switch, but 0 follow; make the count 0"},
        RawCase{"a switch file ending after its unlock lines", DATA_SWITCH_FILE,
                "Lever 1\n24 25 25 26\n", 2, ""},
        RawCase{"a switch header over two lines", DATA_SWITCH_FILE, "Lever\n1\n", 2, ""}),
    RawName);

TEST(CauseOfRawText, NeedsTheFileToRead) {
  EXPECT_FALSE(authoring::FindCauseIn("/no/such/folder", DATA_ROOM_FILE, 1));
}

}  // namespace
