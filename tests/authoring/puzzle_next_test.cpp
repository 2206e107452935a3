// The puzzle's first step towards the tape and the board's walking route,
// which hint turns into words and commands (hint_command_test.cpp plays
// them in the game); here what no kept game shows: no way at all, and the
// gem rule on the way.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/puzzle.h"
#include "world/records.h"

namespace {

using puzzle::Board;
using puzzle::CellAt;
using puzzle::Puzzle;

// An open, unlocked room at (x, y) with the exits north, south, east, west.
void Room(Board* board, int x, int y, std::array<bool, 4> exits, bool locked = false) {
  puzzle::BoardCell& cell = board->cells[static_cast<std::size_t>(CellAt(x, y))];
  cell.open = true;
  cell.locked = locked;
  cell.exits = exits;
}

TEST(PuzzleNext, NoneBeforeTheSearchNorWhenTheTapeCannotBeHad) {
  Board board;
  Room(&board, 24, 24, {true, false, false, false});
  Room(&board, 25, 24, {false, true, false, false}, true);
  board.addItem(CellAt(25, 24), "SecurityTape", ITEM_T);
  board.finish();
  Puzzle puzzle(board);
  EXPECT_FALSE(puzzle.next());
  ASSERT_EQ(puzzle.explore(100).verdict, Puzzle::Verdict::kUnwinnable);
  EXPECT_FALSE(puzzle.next());
}

// North from the start and on east; the locked room and the rock beyond are
// walked to by no route; a step onto the start with the three gems lying
// there lands on (0, 0).
TEST(WalkingRoute, TheExitsOfAShortestWalk) {
  Board board;
  Room(&board, 24, 24, {true, false, true, false});
  Room(&board, 25, 24, {false, true, true, false});
  Room(&board, 25, 25, {false, false, true, true});
  Room(&board, 25, 26, {false, false, false, true}, true);
  Room(&board, 24, 25, {false, false, false, true});
  Room(&board, 0, 0, {false, false, false, false});
  board.finish();
  const int start = CellAt(24, 24);
  EXPECT_EQ(puzzle::WalkingRoute(board, start, CellAt(25, 25)),
            (std::vector<int>{DIR_NORTH, DIR_EAST}));
  EXPECT_EQ(puzzle::WalkingRoute(board, start, start), std::vector<int>{});
  EXPECT_EQ(puzzle::WalkingRoute(board, start, CellAt(25, 26)), std::nullopt);
  EXPECT_EQ(puzzle::WalkingRoute(board, start, CellAt(26, 24)), std::nullopt);

  for (const char* gem : {"Ruby", "Sapphire", "Diamond"}) board.addItem(start, gem, ITEM_G);
  EXPECT_EQ(puzzle::WalkingRoute(board, CellAt(24, 25), CellAt(0, 0)), std::vector<int>{DIR_WEST});
  EXPECT_EQ(puzzle::WalkingRoute(board, CellAt(24, 25), start), std::nullopt);
}

}  // namespace
