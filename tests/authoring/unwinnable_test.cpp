// "Cannot be won" held against the game itself: for every world of the
// solver's tests that `solve` calls unwinnable by the puzzle (not by a lost
// fight), a breadth-first search over the real game's distinct states,
// played in this process (engine_search.h), finds no win.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "authoring/model/model.h"
#include "authoring/solve/board.h"
#include "authoring/solve/replay.h"
#include "authoring/solve/solve.h"
#include "engine_search.h"
#include "puzzle/puzzle.h"

namespace {

namespace fs = std::filesystem;
using engine_search::kMaxStates;
using engine_search::Search;
using engine_search::SearchGame;

TEST(UnwinnableAgainstTheGame, NoStateOfTheGameWins) {
  using namespace authoring::solver;
  using puzzle::Puzzle;
  int searched = 0;
  for (const auto& entry :
       fs::directory_iterator(std::string(DUSK_AUTHORING_TEST_DIR) + "/solve")) {
    const std::string dir = entry.path().string();
    if (authoring::SolveWorld(dir).status != authoring::kExitUnwinnable) continue;
    const Board board = MakeBoard(authoring::LoadModel(dir), CountLoadDraws(dir));
    if (Puzzle(board).explore(100000).verdict != Puzzle::Verdict::kUnwinnable)
      continue;  // a fight's
    ++searched;
    const Search search = SearchGame(dir);
    if (!search.win.empty()) {
      ADD_FAILURE() << dir << " is won in the game by:\n" << search.win;
      continue;
    }
    EXPECT_TRUE(search.exhausted) << dir << ": more than " << kMaxStates << " states";
    std::cout << entry.path().filename().string() << ": no win in all " << search.states
              << " of the game's states reached\n";
  }
  EXPECT_GE(searched, 4);
}

}  // namespace
