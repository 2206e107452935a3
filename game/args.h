// The command line: `duskmire [--continue | --undo N] [--journal FILE]
// [--no-notice] [WORLD_DIR]`, `--help` and `--version`, and the folder whose
// world a game plays.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The exit status of a command line the game refuses.
inline constexpr int DUSK_USAGE_ERROR = 2;

struct DuskArgs {
  enum class Action { Play, Help, Version, Refuse };
  Action action = Action::Play;
  // Play: the folder given on the command line, when there was one.
  std::optional<std::string> worldDir;
  // Help and Version: the text for standard output. Refuse: the one-line
  // complaint for standard error, its line end included.
  std::string text;
  // Play: a new game, the kept one played on, or the kept one with its last
  // `undo` commands taken back.
  enum class Keep { New, Continue, Undo };
  Keep keep = Keep::New;
  std::size_t undo = 0;
  // Play: the journal named by --journal.
  std::optional<std::string> journal;
  // Play: false with --no-notice, which keeps the game from saying that a
  // command left it unwinnable.
  bool notice = true;
};

// Reads the arguments from left to right: the first of --help (-h), --version,
// an unknown option or an option without its value decides; "--" ends the
// options. Otherwise at most one argument is allowed, and it must name an
// existing folder; --continue and --undo exclude each other, and --undo takes
// a number of commands from 1 up.
DuskArgs dusk_args(int argc, const char* const argv[]);

// True when `dir` ("" is the current folder) holds any of the four data files:
// a world of its own, even an unfinished one.
bool dusk_holdsWorld(const std::string& dir);

// The world of a game started without a folder: the `current` folder when it
// holds a world or when `installed` does not, else `installed`. The game
// passes "" (the current folder itself, so the files keep their bare names).
std::string dusk_defaultWorld(const std::string& current, const std::string& installed);

// The folder of the world installed with the game, found from where the
// running game lies; "" when that cannot be told.
std::string dusk_installedWorld();
