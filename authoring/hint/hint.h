// `duskmire-world hint`: a player's question about a kept game. The game is
// played again in this process, command by command, with the game's own
// turn loop; after each command that moved the player or changed a key, a
// lock or an item, the puzzle (puzzle/standing.h) says whether the tape can
// still be had. The answer: can still be won, with a hint of the level asked;
// can no longer be won, with the command that lost it and the `duskmire
// --undo N` that goes back before it; or cannot tell.
//
// Exit statuses: 0 can still be won; 1 can no longer be won; 2 the command
// line is wrong, or the kept game cannot be used (the line `duskmire
// --continue` prints for it goes to standard error); 3 undecided.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "authoring/cli/command.h"
#include "puzzle/standing.h"

namespace authoring {

inline constexpr int kHintWinnable = 0;
inline constexpr int kHintLost = 1;
inline constexpr int kHintUndecided = 3;

inline constexpr Option kHintOptions[] = {
    {"--journal", "FILE", "the game kept in FILE instead of the world's own kept game"},
    {"--level", "1|2|3",
     "the next goal (1, the default), where to go for it (2), what to type (3)"},
};
inline constexpr Command kHintCommand{
    "hint", "tell whether the game kept for the world in DIR can still be won, and what next",
    kHintOptions, "the world's folder (default: the one duskmire plays when given none)"};

struct HintQuestion {
  // As given on the command line: the world's folder (none: the world
  // `duskmire` plays when given none) and the journal (none: the world's
  // own kept game, found as `duskmire --continue` finds it).
  std::optional<std::string> dir;
  std::optional<std::string> journal;
  int level = 1;
  std::size_t maxSituations = puzzle::kVerdictSituations;  // for each verdict
};

struct HintAnswer {
  int status = kHintUndecided;
  std::string out;  // the answer, whole lines
  std::string err;  // the kept game's refusal or note, whole lines
};

HintAnswer AskHint(const HintQuestion& question);

// `hint [--journal FILE] [--level 1|2|3] [DIR]`.
int HintMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace authoring
