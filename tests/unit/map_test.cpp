#include "world/map.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support.h"
#include "sys/console.h"
#include "world/world.h"

namespace {

const std::string kFrame(52, '*');
const std::string kEmptyRow = "*" + std::string(50, ' ') + "*";

class MapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshPlayer();
    map.marks[3][3] = 7;  // anything CreateMap must clear
    CreateMap(&map);
  }

  // The drawing, one entry per line; every line must end in a line feed.
  std::vector<std::string> drawing() {
    ConsoleCapture capture;
    PrintMap(&map);
    EXPECT_EQ(capture.err(), "");
    const std::string& text = capture.out();
    EXPECT_TRUE(!text.empty() && text.back() == '\n');
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The inner line that draws row x.
  static int lineOf(int x) { return 1 + (GRID_SIZE - 1 - x); }

  VisitMap map{};
};

TEST_F(MapTest, AFreshMapIsAnEmptyFrame) {
  const auto lines = drawing();
  ASSERT_EQ(lines.size(), 52U);
  EXPECT_EQ(lines.front(), kFrame);
  EXPECT_EQ(lines.back(), kFrame);
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(lines[i], kEmptyRow) << i;
}

TEST_F(MapTest, TheStartRoomShowsThePlayerInItsRowAndColumn) {
  RoomVisited(&map, 24, 24);
  const auto lines = drawing();
  for (int i = 1; i <= 50; ++i) {
    if (i == lineOf(24)) continue;
    EXPECT_EQ(lines[i], kEmptyRow) << i;
  }
  std::string row = kEmptyRow;
  row[25] = 'X';  // after the left edge and 24 blanks
  EXPECT_EQ(lines[lineOf(24)], row);
  EXPECT_EQ(lineOf(24), 26);
}

TEST_F(MapTest, NorthIsAtTheTopAndEastToTheRight) {
  RoomVisited(&map, 0, 0);
  RoomVisited(&map, 49, 49);
  RoomVisited(&map, 24, 24);
  player.x = 49;
  player.y = 49;
  const auto lines = drawing();
  EXPECT_EQ(lines[1], "*" + std::string(49, ' ') + "X*");   // x 49, under the top frame
  EXPECT_EQ(lines[50], "**" + std::string(49, ' ') + "*");  // x 0, above the bottom frame
  EXPECT_EQ(lines[lineOf(24)][25], '*');  // seen, not the player's: looks like the frame
}

TEST_F(MapTest, OnlyAMarkOfOneCountsAsSeenAndAnUnseenPlayerCellIsBlank) {
  map.marks[10][20] = 2;
  player.x = 5;
  player.y = 6;
  const auto lines = drawing();
  EXPECT_EQ(lines[lineOf(10)], kEmptyRow);
  EXPECT_EQ(lines[lineOf(5)], kEmptyRow);
}

TEST_F(MapTest, CellsOffTheGridAreNotMarked) {
  const VisitMap before = map;
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {50, 0}, {0, 50}}) RoomVisited(&map, x, y);
  EXPECT_EQ(map, before);
}

}  // namespace
