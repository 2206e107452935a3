// Broken world files for all four loaders: each load ends, tells the author
// exactly what is wrong where, keeps what loaded before the break and loads
// nothing more.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "data/enread.h"
#include "data/itemread.h"
#include "data/roomread.h"
#include "data/swread.h"
#include "support.h"
#include "sys/console.h"
#include "world/item.h"
#include "world/list.h"
#include "world/room.h"

namespace {

// CaseName uses these values as indexes into its table of names, so a new loader or a changed
// order must be carried over there, and a new one also needs a case in Loaded and RunLoader.
enum class Loader { kRooms, kItems, kEnemies, kSwitches };

constexpr int kNoResult = -1;  // the item loader gives none

// Rows are filled in by position, so the order of the fields matters. The defaults describe a load
// that stopped with nothing loaded and nothing on standard output; such a row can end after err. A
// load that reaches the end of its file gives result 1, even when records were skipped or cut on
// the way.
struct BrokenFile {
  const char* what;
  Loader loader;
  // A std::string rather than a C string, because the bytes may include a zero. A row with one
  // must give the length itself, as the rooms row "garbage bytes" does with 7.
  std::string bytes;
  std::string err;       // exactly what standard error shows
  int loaded = 0;        // open rooms, items, enemies or switches afterwards
  int result = 0;        // the loader's result
  std::string out{};     // exactly what standard output shows
  bool missing = false;  // no stream at all
};

// What the loader put into the world: open rooms, items, enemies or switches.
int Loaded(Loader loader) {
  // Sums over the whole grid instead of looking at the expected cell, so something loaded into a
  // wrong room counts too. This works only if the world was emptied before the load.
  int total = 0;
  for (const auto& column : rooms) {
    for (const Room& room : column) {
      switch (loader) {
        case Loader::kRooms:
          total += room.isWall == 0 ? 1 : 0;
          break;
        case Loader::kItems:
          total += NumListItems(room.items);
          break;
        case Loader::kEnemies:
          total += room.numEnemies;
          break;
        case Loader::kSwitches:
          total += room.hasSwitch;
          break;
      }
    }
  }
  return total;
}

// Gives the four loaders one shape, so that a single test body can run them all. The item loader
// returns nothing, which is why rows for items must expect kNoResult.
int RunLoader(Loader loader, InStream* stream) {
  switch (loader) {
    case Loader::kRooms:
      return RoomReader(stream);
    case Loader::kItems:
      itemReadDataFile(stream);
      return kNoResult;
    case Loader::kEnemies:
      return EnemiesReader(stream);
    case Loader::kSwitches:
      return SwitchesReader(stream);
  }
  // Reached only with a value outside the enumeration. Leaving out a default label lets the
  // compiler warn when a new loader has no case.
  return kNoResult;
}

const std::string kRoom = "24 24\nEntrance Hall\n~A hall.\n~\n1 0 1 0\n0\n";  // lines 1 to 6
// Ends each report that stops the load. Reports of a cut name or a skipped record go without it,
// because reading goes on after them.
const std::string kStop = "; loading stopped here\n";
constexpr const char* kInside = "the file ends inside this record";

// The reports carry a fixed file name for each loader, although the bytes come from memory. This
// helper and the three below add that name and the line.
std::string RoomsAt(int line, const std::string& problem) {
  return "rooms1.dat:" + std::to_string(line) + ": " + problem;
}
std::string ItemsAt(int line, const std::string& problem) {
  return "items1.dat:" + std::to_string(line) + ": " + problem;
}
std::string EnemiesAt(int line, const std::string& problem) {
  return "enemies3.dat:" + std::to_string(line) + ": " + problem;
}
std::string SwitchesAt(int line, const std::string& problem) {
  return "switches3.dat:" + std::to_string(line) + ": " + problem;
}

// Reading one character as the type shifts all that follows. In "IronKey key" the type is 'k' and
// "ey" becomes the next item's name; the 'L' of "Lamp" on the next line is then taken as its type,
// and "amp" as the next record's cell, which ends the load with two items stored.
std::string OneLetterNote(const std::string& rest) {
  return ": only one character is read as the type letter, and '" + rest +
         "' is read as the next item's name (or the next record's cell)\n";
}
// Follows the stop report in a second line that points to where the description was opened.
const std::string kNoClosing = "; the rest of the file holds no closing one\n";
// Compared letter for letter with the loader's output. It is printed once the letter r has been
// read and before the range is, so rows that end right after the r, or whose range is refused,
// expect it too while no enemy is placed.
const std::string kGenerated = "Generating random enemy posisition(s)...DONE!\n";
// The upper bounds may be 50, one more than the last cell, as the range stops short of them. "5 5
// 0 50" fails because low equals high, and "0 50 40 2" because the x bounds are reversed.
const std::string kBadRange =
    " is not y low, y high, x low, x high with 0 <= low < high <= 50; no enemy placed\n";

const BrokenFile kBrokenFiles[] = {
    // Rooms.
    {"empty", Loader::kRooms, "", "", 0, 1},
    {"blanks only", Loader::kRooms, " \t\n\n  \n", "", 0, 1},
    {"ends in the cell", Loader::kRooms, "24", RoomsAt(1, kInside) + kStop},
    {"ends after the cell", Loader::kRooms, kRoom + "5 5\n", RoomsAt(7, kInside) + kStop, 1},
    {"ends after the title", Loader::kRooms, "5 5\nHall\n", RoomsAt(1, kInside) + kStop},
    {"ends in the description", Loader::kRooms, "5 5\nHall\n~A hall\n",
     RoomsAt(3, "the description has no closing delimiter") + kStop +
         RoomsAt(3, "the description opened here with '~'") + kNoClosing},
    {"line feed delimiter never closed", Loader::kRooms, "5 5\nHall\n\nA hall",
     RoomsAt(3, "the description has no closing delimiter") + kStop +
         RoomsAt(3, "the description opened here with a line feed") + kNoClosing},
    {"ends in the exits", Loader::kRooms, "5 5\nHall\n~A hall~\n1 0", RoomsAt(1, kInside) + kStop},
    {"ends before the lock", Loader::kRooms, "5 5\nHall\n~A hall~\n1 0 1 0\n",
     RoomsAt(1, kInside) + kStop},
    {"cell not a number", Loader::kRooms, "x 24\nHall\n~A~\n0 0 0 0 0\n",
     RoomsAt(1, "expected the room's cell, two numbers") + kStop},
    {"exit not a number", Loader::kRooms, kRoom + "5 5\nHall\n~A~\n1 0 yes 0\n0\n",
     RoomsAt(10, "expected four exit flags") + kStop, 1},
    {"description never closed runs over the next room", Loader::kRooms,
     "5 5\nA\n~a\n0 0 0 0\n0\n6 6\nB\n~b~\n0 0 0 0\n0\n",
     RoomsAt(8, "expected four exit flags") + kStop +
         RoomsAt(3,
                 "the description opened here with '~' runs on to line 8, over what looks like a "
                 "room's cell on line 6: is its closing '~' missing?\n")},
    {"lock not a number", Loader::kRooms, "5 5\nHall\n~A~\n1 0 1 0\nno\n",
     RoomsAt(5, "expected the lock flag") + kStop},
    {"title over 30", Loader::kRooms, "5 5\n" + std::string(40, 'T') + "\n~A~\n0 0 0 0 0\n",
     RoomsAt(2, "title longer than 30 characters; cut to its first 30\n"), 1, 1},
    {"description over 2000", Loader::kRooms,
     "5 5\nHall\n~" + std::string(2500, 'd') + "~\n0 0 0 0 0\n",
     RoomsAt(3, "description longer than 2000 characters; cut to its first 2000\n"), 1, 1},
    {"cells off the grid", Loader::kRooms,
     "50 0\nHall\n~A~\n0 0 0 0 0\n-1 7 Hall\n~A~ 0 0 0 0 0\n" + kRoom,
     RoomsAt(1, "room (50, 0) is off the 50 x 50 grid; record skipped\n") +
         RoomsAt(5, "room (-1, 7) is off the 50 x 50 grid; record skipped\n"),
     1, 1},
    {"garbage bytes", Loader::kRooms, std::string("\x01\x02\xff\xfe\0zz", 7),
     RoomsAt(1, "expected the room's cell, two numbers") + kStop},
    {"garbage after a room", Loader::kRooms, kRoom + "\x7f\x80",
     RoomsAt(7, "expected the room's cell, two numbers") + kStop, 1},
    {"missing", Loader::kRooms, "", "Invalid data file passed to RoomReader!\n", 0, 0, "", true},

    // Items.
    {"empty", Loader::kItems, "", "", 0, kNoResult},
    {"blanks only", Loader::kItems, "\n \t \n", "", 0, kNoResult},
    {"ends in the cell", Loader::kItems, "24", ItemsAt(1, kInside) + kStop, 0, kNoResult},
    {"ends after the cell", Loader::kItems, "24 24\n", ItemsAt(1, kInside) + kStop, 0, kNoResult},
    {"ends after the count", Loader::kItems, "24 24\n2\n", ItemsAt(1, kInside) + kStop, 0,
     kNoResult},
    {"ends after a name", Loader::kItems, "24 24\n1\nApple", ItemsAt(1, kInside) + kStop, 0,
     kNoResult},
    {"fewer items than the count", Loader::kItems, "24 24\n2\nApple f\n",
     ItemsAt(1, kInside) + kStop, 1, kNoResult},
    {"count beyond 32 bits", Loader::kItems, "1 1\n99999999999\nA f\n", ItemsAt(1, kInside) + kStop,
     1, kNoResult},
    {"cell not a number", Loader::kItems, "24 x\n1\nApple f\n",
     ItemsAt(1, "expected the items' cell, two numbers") + kStop, 0, kNoResult},
    {"count not a number", Loader::kItems, "24 24\nmany\nApple f\n",
     ItemsAt(2, "expected the number of items") + kStop, 0, kNoResult},
    {"name over 30", Loader::kItems, "1 1\n1\n" + std::string(31, 'n') + " f\n",
     ItemsAt(3, "item name longer than 30 characters; cut to its first 30\n"), 1, kNoResult},
    {"cell off the grid", Loader::kItems, "0 50\n1\nLamp t\n",
     ItemsAt(1, "items for (0, 50) are off the 50 x 50 grid; record skipped\n"), 0, kNoResult},
    {"garbage bytes", Loader::kItems, "\xff\xfe\x01",
     ItemsAt(1, "expected the items' cell, two numbers") + kStop, 0, kNoResult},
    {"garbage item", Loader::kItems, "1 1 2 \x01 \x02\n\x03\x04",
     ItemsAt(1,
             "type letter byte 0x02 is none of k f g w t d; the item keeps the type of the "
             "item before it\n") +
         ItemsAt(1, kInside) + kStop,
     1, kNoResult},
    {"type letter written as a word", Loader::kItems, "1 1\n2\nIronKey key\nLamp t\n",
     ItemsAt(3, "type letter 'k' is followed by 'ey'") + OneLetterNote("ey") +
         ItemsAt(4, "type letter 'L' is followed by 'amp'") + OneLetterNote("amp") +
         ItemsAt(4,
                 "type letter 'L' is none of k f g w t d; the item keeps the type of the item "
                 "before it\n") +
         ItemsAt(4, "expected the items' cell, two numbers") + kStop,
     2, kNoResult},
    {"missing", Loader::kItems, "", "Invalid data file passed to itemReadDataFile!\n", 0, kNoResult,
     "", true},

    // Enemies.
    {"empty", Loader::kEnemies, "", "", 0, 1},
    {"blanks only", Loader::kEnemies, "  \n\t\n", "", 0, 1},
    {"ends after the name", Loader::kEnemies, "Rat\n", EnemiesAt(1, kInside) + kStop},
    {"ends after the health", Loader::kEnemies, "Rat\n10\n", EnemiesAt(1, kInside) + kStop},
    {"ends after the strength", Loader::kEnemies, "Rat\n10\n2", EnemiesAt(1, kInside) + kStop},
    {"ends after the hit factor", Loader::kEnemies, "Rat\n10\n2 0.5\n",
     EnemiesAt(1, kInside) + kStop},
    {"ends after the count", Loader::kEnemies, "Rat\n10\n2 0.5\n1", EnemiesAt(1, kInside) + kStop},
    {"ends after the letter s", Loader::kEnemies, "Rat\n10\n2 0.5\n1 s\n",
     EnemiesAt(1, kInside) + kStop},
    {"fewer placements than the count", Loader::kEnemies, "Rat\n10\n2 0.5\n2 s\n3 3\n",
     EnemiesAt(1, kInside) + kStop, 1},
    {"ends after the letter r", Loader::kEnemies, "Rat\n10\n2 0.5\n1 r\n",
     EnemiesAt(1, kInside) + kStop, 0, 0, kGenerated},
    {"ends in the range", Loader::kEnemies, "Rat\n10\n2 0.5\n1 r\n0 50 0",
     EnemiesAt(1, kInside) + kStop, 0, 0, kGenerated},
    {"health not a number", Loader::kEnemies, "Rat\nten\n2 0.5\n1 s\n3 3\n",
     EnemiesAt(2, "expected the enemy's health, a number") + kStop},
    {"hit factor not a number", Loader::kEnemies, "Rat\n10\n2 fast\n1 s\n3 3\n",
     EnemiesAt(3, "expected the enemy's hit factor, a number") + kStop},
    {"hit factor a lone point", Loader::kEnemies, "Rat\n10\n2 .\n1 s\n3 3\n",
     EnemiesAt(3, "expected the enemy's hit factor, a number") + kStop},
    {"count not a number", Loader::kEnemies, "Rat\n10\n2 0.5\nmany s\n3 3\n",
     EnemiesAt(4, "expected the number of placements") + kStop},
    {"placement not a number", Loader::kEnemies, "Rat\n10\n2 0.5\n1 s\nthree 3\n",
     EnemiesAt(5, "expected a placement line, two numbers") + kStop},
    {"name over 30", Loader::kEnemies, std::string(40, 'R') + "\n10\n2 0.5\n1 s\n4 4\n",
     EnemiesAt(1, "enemy name longer than 30 characters; cut to its first 30\n"), 1, 1},
    {"placement off the grid", Loader::kEnemies, "Rat\n1\n1 1\n2 s\n3 50\n3 3\n",
     EnemiesAt(5, "placement (3, 50) is off the 50 x 50 grid; placement skipped\n"), 1, 1},
    {"range with equal bounds", Loader::kEnemies, "Rat\n1\n1 1\n1 r\n5 5 0 50\n",
     EnemiesAt(5, "range 5 5 0 50") + kBadRange, 0, 1, kGenerated},
    {"range reversed", Loader::kEnemies, "Rat\n1\n1 1\n1 r\n0 50 40 2\n",
     EnemiesAt(5, "range 0 50 40 2") + kBadRange, 0, 1, kGenerated},
    {"range past the grid", Loader::kEnemies, "Rat\n1\n1 1\n1 r\n-5 50 0 2147483647\n",
     EnemiesAt(5, "range -5 50 0 2147483647") + kBadRange, 0, 1, kGenerated},
    {"garbage bytes", Loader::kEnemies, "\x01\x02\x03\n\xff\xfe",
     EnemiesAt(2, "expected the enemy's health, a number") + kStop},
    {"missing", Loader::kEnemies, "", "", 0, 0, "Invalid data file passed to EnemiesReader!\n",
     true},

    // Switches.
    {"empty", Loader::kSwitches, "",
     SwitchesAt(1, "the file ends before the switches' name") + kStop},
    {"blanks only", Loader::kSwitches, "  \n\n",
     SwitchesAt(1, "the file ends before the switches' name") + kStop},
    {"ends after the name", Loader::kSwitches, "Lever", SwitchesAt(1, kInside) + kStop},
    {"ends after the unlock count", Loader::kSwitches, "Lever 1\n",
     SwitchesAt(1, "the file ends before an unlock-switch line") + kStop},
    {"ends in an unlock line", Loader::kSwitches, "Lever 1\n24 26 30",
     SwitchesAt(2, kInside) + kStop},
    {"no warp count", Loader::kSwitches, "Lever 1\n24 26 30 30\n",
     SwitchesAt(2, "the file ends before the number of warp switches") + kStop, 1},
    {"ends after the warp count", Loader::kSwitches, "Lever 1\n24 26 30 30\n1\n",
     SwitchesAt(3, "the file ends before a warp-switch line") + kStop, 1},
    {"count beyond 32 bits", Loader::kSwitches, "Lever 99999999999999999999\n",
     SwitchesAt(1, "the file ends before an unlock-switch line") + kStop},
    {"unlock count not a number", Loader::kSwitches, "Lever two\n1 1 2 2\n0\n",
     SwitchesAt(1, "expected the number of unlock switches") + kStop},
    {"unlock line not numbers", Loader::kSwitches, "Lever 1\n24 26 x 30\n0\n",
     SwitchesAt(2, "expected an unlock-switch line, four numbers") + kStop},
    {"warp count not a number", Loader::kSwitches, "Lever 0\nnone\n",
     SwitchesAt(2, "expected the number of warp switches") + kStop},
    {"name over 30", Loader::kSwitches, std::string(40, 'L') + " 0 1 2 2 3 3",
     SwitchesAt(1, "switch name longer than 30 characters; cut to its first 30\n"), 1, 1},
    {"room off the grid", Loader::kSwitches, "Lever 1\n24 50 1 1\n0\n",
     SwitchesAt(2, "switch room (24, 50) is off the 50 x 50 grid; line skipped\n"), 0, 1},
    {"warp target off the grid", Loader::kSwitches, "Lever 0\n1\n5 5 50 50\n",
     "Invalid coordinates passed to swSetWarpXY!\n", 1, 1},
    {"garbage bytes", Loader::kSwitches, "\x01\x02 \xff",
     SwitchesAt(1, "expected the number of unlock switches") + kStop},
    {"missing", Loader::kSwitches, "", "Invalid data file passed to SwitchesReader!\n", 0, 0, "",
     true},
};

// Names the case in test listings instead of dumping the record's bytes.
void PrintTo(const BrokenFile& file, std::ostream* os) { *os << file.what; }

// Holds nothing of its own: each case sets up the world inside the test body.
class BrokenFiles : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFiles, EndWithTheirReportAndKeepWhatLoadedBefore) {
  const BrokenFile& file = GetParam();
  // The rooms are global and keep what an earlier case loaded, so without this the count at the
  // end would include leftovers.
  FreshWorld();
  // Even the enemy rows with the letter r fit this rule: their range is missing, cut short or
  // refused before a cell would have to be drawn.
  ScriptedRng noChance({});  // none of these files may draw a number
  // Started after the world is set up and before the load, so that only the loader's own output is
  // compared.
  ConsoleCapture capture;
  // A missing file reaches the loader as a null pointer, which is a different case from an empty
  // stream. The stream belongs to the test and outlives the load; the loader gets only a plain
  // pointer.
  std::unique_ptr<InStream> stream = file.missing ? nullptr : MemoryStream(file.bytes);
  // Has to come first, since the checks below look at what this call left behind. They are all
  // EXPECT, so one run shows every difference of a broken case.
  EXPECT_EQ(RunLoader(file.loader, stream.get()), file.result);
  // The whole text is compared, so an extra or repeated report fails just as a missing one does.
  EXPECT_EQ(capture.err(), file.err);
  EXPECT_EQ(capture.out(), file.out);
  EXPECT_EQ(Loaded(file.loader), file.loaded);
}

// googletest accepts only letters, digits and underscores here and wants each name once in the
// suite. "name over 30" for items becomes "Items_name_over_30". The loader's name in front lets
// several loaders share a description such as "empty", but within one loader no two may come out
// the same.
std::string CaseName(const ::testing::TestParamInfo<BrokenFile>& info) {
  // In the order of the Loader enumerators: kItems has the value 1 and picks "Items".
  static const char* const kLoaderNames[] = {"Rooms", "Items", "Enemies", "Switches"};
  std::string name = kLoaderNames[static_cast<int>(info.param.loader)];
  name += '_';
  for (const char* c = info.param.what; *c != '\0'; ++c) {
    // Plain range checks do not depend on the locale and are well defined for negative char values
    // too.
    const bool alnum =
        (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
    name += alnum ? *c : '_';
  }
  return name;
}

// Turns each table row into a test of its own, so a new case needs only a new row. A single one
// can be picked with a filter that ends in its name, such as "Rooms_empty".
INSTANTIATE_TEST_SUITE_P(AllLoaders, BrokenFiles, ::testing::ValuesIn(kBrokenFiles), CaseName);

}  // namespace
