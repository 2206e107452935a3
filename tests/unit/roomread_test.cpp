/*
 * Feeds small room files from memory to RoomReader and checks what they did to the global grid and
 * what was printed. A record holds a cell, a title, a description between two equal delimiters,
 * four exit flags and a lock flag. Two kinds of trouble are kept apart: a cell off the grid costs
 * only its own record, while a record that can't be parsed stops the load and keeps the rooms read
 * before it. Since the grid is shared, it has to be reset before each file whose effect is checked
 * alone.
 */
#include "data/roomread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support.h"
#include "sys/console.h"
#include "world/world.h"

namespace {

// The exit flags stand in the order north, south, east, west, so this hall opens north and east,
// and the final 0 unlocks it. The record takes seven lines, which the line numbers in later
// reports depend on.
const char* const kExample =
    "24 24\n"
    "Entrance Hall\n"
    "~You stand in a cold, echoing hall.\n"
    "A passage leads north, a door east.\n"
    "~\n"
    "1 0 1 0\n"
    "0\n";

class RoomReaderTest : public ::testing::Test {
 protected:
  // The grid is global, so rooms loaded by an earlier test would otherwise still be open.
  void SetUp() override { FreshWorld(); }

  // Loads `file`; checks the result (unless it is kAnyResult) and that
  // nothing goes to standard output, and gives what went to standard error.
  static constexpr int kAnyResult = -1;
  // A result of 1 is expected by default, which also covers skipped records; a load that stopped
  // gives 0. Taking a std::string keeps zero bytes inside the file.
  std::string load(const std::string& file, int expectedResult = 1) {
    auto stream = MemoryStream(file);
    ConsoleCapture capture;
    const int result = RoomReader(stream.get());
    if (expectedResult != kAnyResult) {
      EXPECT_EQ(result, expectedResult);
    }
    EXPECT_EQ(capture.out(), "");
    return capture.err();
  }

  // Compares the fields a record can set with those of a new room: a locked wall without texts or
  // exits. One difference is enough to count the cell as changed.
  static bool untouched(const Room& room) {
    return room.isWall == 1 && room.isLocked == 1 && room.title[0] == '\0' &&
           room.descrip[0] == '\0' && room.validExits[0] == 0 && room.validExits[1] == 0 &&
           room.validExits[2] == 0 && room.validExits[3] == 0;
  }

  // Cells other than the given ones that the file changed.
  static int othersTouched(std::initializer_list<std::pair<int, int>> named) {
    int touched = 0;
    for (int x = 0; x < GRID_SIZE; ++x) {
      for (int y = 0; y < GRID_SIZE; ++y) {
        bool isNamed = false;
        // With an empty list no cell is named, so the whole grid must be untouched.
        for (const auto& [nx, ny] : named) isNamed = isNamed || (nx == x && ny == y);
        if (!isNamed && !untouched(rooms[x][y])) ++touched;
      }
    }
    return touched;
  }
};

TEST_F(RoomReaderTest, ARecordOpensItsRoomWithTitleDescriptionExitsAndLock) {
  EXPECT_EQ(load(kExample), "");
  const Room& hall = rooms[24][24];
  EXPECT_STREQ(hall.title, "Entrance Hall");
  EXPECT_STREQ(hall.descrip,
               "You stand in a cold, echoing hall.\nA passage leads north, a door east.\n");
  EXPECT_EQ(hall.validExits[DIR_NORTH], 1);
  EXPECT_EQ(hall.validExits[DIR_SOUTH], 0);
  EXPECT_EQ(hall.validExits[DIR_EAST], 1);
  EXPECT_EQ(hall.validExits[DIR_WEST], 0);
  // The file has no flag for the wall; a loaded record opens its cell by itself.
  EXPECT_EQ(hall.isWall, 0);
  EXPECT_EQ(hall.isLocked, 0);
  EXPECT_EQ(hall.isVisited, 0);
  EXPECT_EQ(othersTouched({{24, 24}}), 0);
}

// A file without records is a success, with result 1 and no message.
TEST_F(RoomReaderTest, AnEmptyOrBlankFileChangesNothing) {
  for (const char* file : {"", " \n\n\t \n"}) {
    EXPECT_EQ(load(file), "") << file;
    EXPECT_EQ(othersTouched({}), 0);
  }
}

// Only blanks, tabs and line feeds lie between records: a carriage return
// (or a vertical tab, a form feed) starts a record, here one the file cuts
// short. A CR before the line feed is named as the likely cause.
TEST_F(RoomReaderTest, ACarriageReturnBetweenRecordsStartsARecord) {
  // Begins with the colon because the file name and line number are put in front of it at each
  // use.
  const std::string kCrLf =
      ": this line ends in a carriage return: the file has Windows line ends (CR LF); save it "
      "with line feeds only\n";
  const std::string crlfTail = std::string(kExample) + "\r\n";
  EXPECT_EQ(
      load(crlfTail, 0),
      "rooms1.dat:8: the file ends inside this record; loading stopped here\nrooms1.dat:8" + kCrLf);
  EXPECT_STREQ(rooms[24][24].title, "Entrance Hall");
  EXPECT_EQ(othersTouched({{24, 24}}), 0);
  // All three characters start a record that the file then cuts short, but only the carriage
  // return earns the second line about line ends.
  for (const char* file : {"\r\n", "\v\n", "\f\n"}) {
    FreshWorld();
    EXPECT_EQ(load(file, 0),
              "rooms1.dat:1: the file ends inside this record; loading stopped here\n" +
                  (file[0] == '\r' ? "rooms1.dat:1" + kCrLf : ""));
    EXPECT_EQ(othersTouched({}), 0);
  }
}

TEST_F(RoomReaderTest, BlanksAfterTheLastRecordChangeNothing) {
  load(std::string(kExample) + "\n\n   \t\n");
  EXPECT_STREQ(rooms[24][24].title, "Entrance Hall");
  EXPECT_EQ(othersTouched({{24, 24}}), 0);
}

TEST_F(RoomReaderTest, OnlyZeroUnlocksAndOnlyOneOpensAnExit) {
  // In the second record the flags 2, 1, -1 and 7 open only the south exit. Lock values 1 and 7
  // both leave the room locked, and a locked room is still no wall.
  load(
      "1 1\nLocked\n~a~\n0 0 0 0\n1\n"
      "1 2\nOpen\n~b~\n2 1 -1 7\n0\n"
      "1 3\nSeven\n~c~\n1 1 1 1\n7\n");
  EXPECT_EQ(rooms[1][1].isLocked, 1);
  EXPECT_EQ(rooms[1][1].isWall, 0);
  EXPECT_EQ(rooms[1][2].isLocked, 0);
  EXPECT_EQ(rooms[1][2].validExits[DIR_NORTH], 0);
  EXPECT_EQ(rooms[1][2].validExits[DIR_SOUTH], 1);
  EXPECT_EQ(rooms[1][2].validExits[DIR_EAST], 0);
  EXPECT_EQ(rooms[1][2].validExits[DIR_WEST], 0);
  EXPECT_EQ(rooms[1][3].isLocked, 1);
  for (const int exit : rooms[1][3].validExits) EXPECT_EQ(exit, 1);
}

TEST_F(RoomReaderTest, TheDelimiterIsTheFirstCharacterOfTheLineAfterTheTitle) {
  // With '#' as the delimiter a '~' is plain text. In the second record the line feed right after
  // the delimiter belongs to the description, and the flags may follow the closing mark without a
  // space. In the third the title stands on the line of the cell.
  load(
      "3 4\nTilde Hall\n#Wavy ~ marks.\n#\n0 0 0 0 0\n"
      "3 5\nOpening\n~\nStarts on its own line.\n~0 0 0 0 0\n"
      "3 6 Same Line Title\n~x~ 0 0 0 0 0\n");
  EXPECT_STREQ(rooms[3][4].descrip, "Wavy ~ marks.\n");
  EXPECT_STREQ(rooms[3][5].descrip, "\nStarts on its own line.\n");
  EXPECT_STREQ(rooms[3][6].title, "Same Line Title");
  EXPECT_STREQ(rooms[3][6].descrip, "x");
}

TEST_F(RoomReaderTest, AnEmptyLineAfterTheTitleMakesTheLineFeedTheDelimiter) {
  // The empty line supplies a line feed as the opening delimiter, so the next line feed closes the
  // description. It is therefore one line long and is stored without its line end.
  load("7 7\nHall\n\nOne line.\n1 0 0 0\n0\n");
  EXPECT_STREQ(rooms[7][7].descrip, "One line.");
  EXPECT_EQ(rooms[7][7].validExits[DIR_NORTH], 1);
  EXPECT_EQ(rooms[7][7].isLocked, 0);
}

TEST_F(RoomReaderTest, NumbersMaySpreadOverLines) {
  // Blank lines are also skipped before the title, and the last flag may end the file without a
  // line feed.
  load("\n  24\n\n24\n\n\nHall\n~d~\n1\n0\n\n1\n0\n\n\n0");
  const Room& hall = rooms[24][24];
  EXPECT_STREQ(hall.title, "Hall");
  EXPECT_EQ(hall.validExits[DIR_NORTH], 1);
  EXPECT_EQ(hall.validExits[DIR_EAST], 1);
  EXPECT_EQ(hall.isLocked, 0);
}

TEST_F(RoomReaderTest, ALaterRecordForTheSameCellReplacesTextsAndAddsExitsAndUnlocks) {
  // Flags only ever open things here: the second record's 0 for north doesn't close that exit, and
  // its lock flag 1 doesn't lock the room again. Only the texts are replaced.
  load(
      "5 5\nFirst\n~one~\n1 0 0 0\n0\n"
      "5 5\nSecond\n~two~\n0 0 0 1\n1\n");
  const Room& room = rooms[5][5];
  EXPECT_STREQ(room.title, "Second");
  EXPECT_STREQ(room.descrip, "two");
  EXPECT_EQ(room.validExits[DIR_NORTH], 1);
  EXPECT_EQ(room.validExits[DIR_WEST], 1);
  EXPECT_EQ(room.isLocked, 0);
}

TEST_F(RoomReaderTest, EdgeCellsLoad) {
  // 0 and 49 are the lowest and highest coordinates of the 50 x 50 grid.
  load("0 0\nCorner\n~c~\n0 0 0 0\n0\n49 49\nFar Corner\n~f~\n0 0 0 0\n0\n");
  EXPECT_STREQ(rooms[0][0].title, "Corner");
  EXPECT_STREQ(rooms[49][49].title, "Far Corner");
}

TEST_F(RoomReaderTest, OverLongTextsAreCutAndLoadingStaysInStep) {
  const std::string title(45, 'T');
  const std::string descrip(2500, 'd');
  // The reader has to consume the surplus text up to the closing delimiter. If it stopped at the
  // 2000 characters it stores, the other 500 would be taken for exit flags, and the second room
  // would not load.
  load("2 2\n" + title + "\n~" + descrip + "~\n1 0 0 0\n0\n3 3\nNext\n~n~\n0 0 0 0\n0\n");
  EXPECT_EQ(std::string(rooms[2][2].title), std::string(30, 'T'));
  EXPECT_EQ(std::string(rooms[2][2].descrip), std::string(2000, 'd'));
  EXPECT_EQ(rooms[2][2].validExits[DIR_NORTH], 1);
  EXPECT_STREQ(rooms[3][3].title, "Next");
}

TEST_F(RoomReaderTest, WithoutAFileItSaysSoAndChangesNothing) {
  ConsoleCapture capture;
  // Called directly, because the helper would always supply a stream.
  EXPECT_EQ(RoomReader(nullptr), 0);
  EXPECT_EQ(capture.err(), "Invalid data file passed to RoomReader!\n");
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(othersTouched({}), 0);
}

TEST_F(RoomReaderTest, ARecordOffTheGridIsSkippedWithOneLine) {
  const struct {
    const char* cell;
    const char* shown;
  } table[] = {
      {"50 3", "(50, 3)"},
      {"3 50", "(3, 50)"},
      {"-1 0", "(-1, 0)"},
      {"0 -1", "(0, -1)"},
      {"99999999999 7", "(2147483647, 7)"},
  };
  for (const auto& row : table) {
    FreshWorld();
    const std::string file = std::string("1 1\nFirst\n~a~\n0 0 0 0\n0\n\n") + row.cell +
                             "\nNowhere\n~Off the map.\n~\n1 1 1 1\n0\n"
                             "2 2\nAfter\n~b~\n0 0 0 0\n0\n";
    EXPECT_EQ(load(file), std::string("rooms1.dat:7: room ") + row.shown +
                              " is off the 50 x 50 grid; record skipped\n")
        << row.cell;
    EXPECT_STREQ(rooms[1][1].title, "First");
    EXPECT_STREQ(rooms[2][2].title, "After");
    EXPECT_EQ(othersTouched({{1, 1}, {2, 2}}), 0) << row.cell;
  }
}

TEST_F(RoomReaderTest, ABrokenRecordStopsLoadingWithALineNamingWhere) {
  const std::string good = "1 1\nFirst\n~a~\n0 0 0 0\n0\n";  // lines 1 to 5
  const std::string after = "\n3 3\nLater\n~c~\n0 0 0 0\n0\n";
  const struct {
    std::string broken;
    bool endsTheFile;
    std::string report;
  } table[] = {
      {"x 2\nHall\n~b~\n0 0 0 0\n0\n", false, "6: expected the room's cell, two numbers"},
      {"2\n\nHall\n~b~\n0 0 0 0\n0\n", false, "8: expected the room's cell, two numbers"},
      {"2 2\nHall\n#no closing mark\n0 0 0 0\n0\n", false,
       "8: the description has no closing delimiter; loading stopped here\nrooms1.dat:8: the "
       "description opened here with '#'; the rest of the file holds no closing one"},
      {"2 2\nHall\n~b~\n0 x 0 0\n0\n", false, "9: expected four exit flags"},
      {"2 2\nHall\n~b~\n0 0 0 0\nlocked\n", false, "10: expected the lock flag"},
      // Cut short by the end of the file: the report names the record's first line.
      {"2", true, "6: the file ends inside this record"},
      {"2 2", true, "6: the file ends inside this record"},
      {"2 2\nHall", true, "6: the file ends inside this record"},
      {"2 2\nHall\n", true, "6: the file ends inside this record"},
      {"2 2\nHall\n~b~\n0 0 0\n", true, "6: the file ends inside this record"},
      {"2 2\nHall\n~b~\n0 0 0 0\n\n", true, "6: the file ends inside this record"},
  };
  for (const auto& row : table) {
    FreshWorld();
    // A record that is cut short must end the file; otherwise the next record's text would be read
    // as its missing parts.
    const std::string file = good + row.broken + (row.endsTheFile ? "" : after);
    // Most rows leave out the common ending, which is added here. The delimiter row already
    // contains it in the middle, so it gets only the line feed.
    const std::string stopped =
        row.report.find("stopped") == std::string::npos ? "; loading stopped here\n" : "\n";
    EXPECT_EQ(load(file, 0), "rooms1.dat:" + row.report + stopped) << row.broken;
    EXPECT_STREQ(rooms[1][1].title, "First");
    // Neither (2, 2) nor (3, 3) may have changed. A record that fails as late as its lock flag has
    // thus left no title or exits behind, and nothing after it is read.
    EXPECT_EQ(othersTouched({{1, 1}}), 0) << row.broken;
  }
}

// Loading stops at most once, with at most one line that explains it.
TEST_F(RoomReaderTest, EndsOnGarbage) {
  // The entry with zero bytes is given an explicit length, since a plain literal would end at the
  // first of them.
  const std::string garbage[] = {
      "~~~~",        "1 2 3 4 5 6 7 8 9",     std::string("\0\0\0\xff\xfe", 5), "24 24\n\n\n",
      "24 24\nT\n~", "24 24\nT\n~~",          "24 24\nT\n~~ 1 1 1 1",           "-",
      "+ 1",         "1 1\nT\n~~1 1 1 1 1 2",
  };
  for (const std::string& file : garbage) {
    FreshWorld();
    // The result is left open; these inputs only have to come to an end with limited output.
    const std::string said = load(file, kAnyResult);
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 2) << file;
    // The first and last positions agree if the phrase occurs once, and also if it is absent, when
    // both are npos. A second stop message would make them differ.
    EXPECT_EQ(said.find("stopped here"), said.rfind("stopped here")) << file;
  }
}

}  // namespace
