// Telling the player the turn a command made the game unwinnable. The puzzle
// (puzzle/standing.h) gives the verdict; the game decides when to ask it (only
// after a turn that changed a lock or an item's place, or took the player
// anywhere but one step along a two-way way) and says it once a game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "puzzle/standing.h"
#include "world/rules.h"

// A fingerprint of what a turn can change of all that decides whether the
// game can still be won, but for where the player stands: the lock of every
// cell and the items on every floor and in the pack, in their order. What else
// BoardNow reads never changes in a game (walls, exits, titles, switches), or
// changes no verdict (the enemies: every fight is counted as won).
std::uint64_t dusk_standingPrint();

// True when the player can step from `from` into `to` and straight back, each
// time through an exit into an unlocked room that the gem rule does not
// leave: standing in either, with all else alike, the puzzle finds the same
// ways (and the same verdict), since each is one step from the other. Both
// cells on the grid.
bool dusk_twoWayStep(GridCell from, GridCell to);

// Watches a game turn by turn for the command that leaves it unwinnable.
class DuskLossWatch {
 public:
  using Judge = std::function<puzzle::Verdict()>;
  explicit DuskLossWatch(Judge judge = [] { return puzzle::StandingNow(); });

  // Looks at the game as it stands after its first `command` commands (0: at
  // its start). True when this is the command that lost it: the first look
  // to find it lost, after one that did not. A game lost at its start (a world
  // that cannot be won) has no such command. Once lost, a game stays lost:
  // later looks ask nothing and give false.
  bool look(std::size_t command);

  // The command that lost the game, and why; 0 and "" while none has.
  std::size_t lostBy() const { return lostBy_; }
  const std::string& why() const { return why_; }

  // What the looks cost: how many asked the puzzle, and how many found
  // nothing changed since the look before (the player at most one two-way
  // step further) and asked nothing.
  std::size_t verdicts() const { return verdicts_; }
  std::size_t unchanged() const { return unchanged_; }

 private:
  Judge judge_;
  bool seen_ = false;  // `print_` and `cell_` hold the last look's
  std::uint64_t print_ = 0;
  GridCell cell_{};
  bool lost_ = false;
  std::size_t lostBy_ = 0;
  std::string why_;
  std::size_t verdicts_ = 0;
  std::size_t unchanged_ = 0;
};

// The player's line: "This game can no longer be won: command K left WHY.",
// and when `undo` (the command line that goes back) is not empty, " To go
// back, quit and type: UNDO".
std::string dusk_lossNotice(std::size_t command, const std::string& why, const std::string& undo);

// True when DUSKMIRE_NO_NOTICE is set to anything but "" (the player turned
// the notice off).
bool dusk_noticeTurnedOff();

// Tells the player, once, the command that lost the game: through `say`
// (when given: the line on standard error at a terminal) and to the web page
// (platform::gameLost). Made once the world is loaded and the player stands
// at the start, before any command is replayed or played; then told of every
// command in turn.
class DuskNotice {
 public:
  using Say = std::function<void(const std::string& line)>;
  // `undo(n)`: the command line that takes the last n commands back, or ""
  // when the game is not kept.
  using Undo = std::function<std::string(std::size_t commands)>;
  DuskNotice(Say say, Undo undo, DuskLossWatch watch = DuskLossWatch());

  // A kept command has been replayed, silently: a game lost there is told
  // once the replay is over, as the kept game starts again.
  void commandReplayed();
  // The replay is over (or there was none); the game plays on.
  void replayed();
  // A command has been played.
  void commandPlayed();

 private:
  void tell();

  Say say_;
  Undo undo_;
  DuskLossWatch watch_;
  std::size_t commands_ = 0;  // replayed and played
};
