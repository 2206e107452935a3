// Keeping a game: which journal keeps it, the checks before a kept game is
// played on, and the journal written turn by turn (docs/journal.md).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/args.h"

// Plays one game on the world in `worldDir` as `args` ask: a new game, kept
// at a terminal or with --journal, or the kept one played on (--continue,
// --undo), holding the journal's lock file for the whole game. Gives the exit
// status: the game's, or DUSK_USAGE_ERROR when the kept game cannot be played
// on or another game holds its journal, which one line on standard error
// explains before the welcome.
int dusk_keep(const DuskArgs& args, const std::string& worldDir);

// A kept game as `duskmire --continue` (or --undo) finds and checks it
// before playing on, for a tool that plays it again in its own process: the
// journal that `args` name for the world in `worldDir` (--journal, or the
// world's own in the state folder), read, checked and replayed in memory
// from a fresh start, the random numbers restarted. Leaves no world loaded.
// Takes no lock: reading a game still open in another window changes nothing
// (a command being written just then reads as cut short).
struct DuskKeptGame {
  std::vector<std::string> turns;  // the commands to play again, as read
  // The one line, its line end included, that `duskmire` prints on standard
  // error: `refused` when it would not play on (nothing else is then known),
  // `note` for a journal cut short inside its last command.
  std::string refused;
  std::string note;
  // The game ended with 'quit' after `turns`: the quit is a command of the
  // journal too, which --undo counts.
  bool quit = false;
};
DuskKeptGame dusk_keptGame(const DuskArgs& args, const std::string& worldDir);

// The hash of the world's files in `worldDir` ("" is the current folder) as
// its journal's header has it.
std::string dusk_worldHash(const std::string& worldDir);

// The journal of the world in `worldDir` ("" is the current folder) inside
// `stateFolder`: named after the world's folder and a hash of its absolute
// path, so that each world folder has its own. "" without a state folder.
std::string dusk_journalFor(const std::string& worldDir, const std::string& stateFolder);

// The command line that plays the kept game on with its last `commands`
// taken back: "duskmire --undo 3", with the --journal and the world's folder
// the game was started with (none when not given), each quoted for a shell
// when it needs to be.
std::string dusk_undoCommand(std::size_t commands, const std::optional<std::string>& journal,
                             const std::optional<std::string>& worldDir);
