#include "game/args.h"

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "data/files.h"
#include "game/build_info.h"
#include "sys/platform.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHelp =
    R"(Usage: duskmire [--continue | --undo N] [--journal FILE] [--no-notice]
                [WORLD_DIR]
Play Escape from Duskmire, a text adventure for the console.

The world is read from the files rooms1.dat, enemies3.dat, items1.dat and
switches3.dat in WORLD_DIR. Without WORLD_DIR the game plays the world in the
current folder, or else the world installed with it.

Played at a terminal, the game is kept as it goes, in a journal of what was
typed: one for each world folder, in ~/.local/state/duskmire (or in
$XDG_STATE_HOME/duskmire; on Windows in %LOCALAPPDATA%\duskmire).

At a terminal, the turn a command leaves the game unwinnable (a key spent on
the wrong door, say), one line on standard error says so, why, and the --undo
that goes back.

      --continue      play on the world's last game from where it stopped
      --undo N        the same with its last N commands taken back (after a
                      fatal fight, say)
      --journal FILE  keep the game in FILE, also when the input is not typed
                      at a terminal; with --continue or --undo, the game kept
                      there
      --no-notice     never say that the game can no longer be won (nor does
                      it with DUSKMIRE_NO_NOTICE set in the environment)
  -h, --help          show this help and exit
      --version       show the version and exit

Type one command a line at the prompt: n, s, e, w, look, get NAME, inv, quit
and more; the manual page duskmire(6) or the README lists them all.

Exit status: 1 when the game ends with an item in hand, 0 when it ends with
empty hands, 2 when the command line is wrong or the kept game cannot be
played on.
)";

constexpr std::array kWorldFiles = {DATA_ROOM_FILE, DATA_ENEMY_FILE, DATA_ITEM_FILE,
                                    DATA_SWITCH_FILE};

constexpr std::string_view kSeeHelp = " (see duskmire --help)";

constexpr std::size_t kMaxUndo = 1000000000;

DuskArgs answer(DuskArgs::Action action, std::string text) {
  DuskArgs args;
  args.action = action;
  args.text = std::move(text);
  return args;
}

DuskArgs refuse(std::string what) {
  return answer(DuskArgs::Action::Refuse, "duskmire: " + std::move(what) + "\n");
}

// The world folder named on the command line, when it is a folder.
DuskArgs playIn(const std::string& dir) {
  std::error_code error;
  const fs::file_type type = fs::status(dir, error).type();
  if (type == fs::file_type::directory) return {};
  const bool missing = type == fs::file_type::not_found || type == fs::file_type::none;
  return refuse((missing ? "no such folder: '" : "not a folder: '") + dir + "'");
}

// The number of commands --undo takes back: 1 or more (a number too large
// for any journal stays too large).
std::optional<std::size_t> commandCount(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::size_t count = 0;
  for (const char digit : text) {
    count = count > kMaxUndo / 10 ? kMaxUndo : std::min(kMaxUndo, count * 10 + (digit - '0'));
  }
  if (count == 0) return std::nullopt;
  return count;
}

}  // namespace

DuskArgs dusk_args(int argc, const char* const argv[]) {
  DuskArgs play;
  int folders = 0;
  int undos = 0;
  int continues = 0;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool valued = arg == "--undo" || arg == "--journal";
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      return answer(DuskArgs::Action::Help, std::string(kHelp));
    } else if (options && arg == "--version") {
      return answer(DuskArgs::Action::Version,
                    "duskmire (Escape from Duskmire) " + std::string(DUSK_VERSION) + "\n");
    } else if (options && valued && i + 1 == argc) {
      return refuse("option '" + std::string(arg) + "' needs a value" + std::string(kSeeHelp));
    } else if (options && arg == "--journal") {
      play.journal = argv[++i];
    } else if (options && arg == "--undo") {
      const std::optional<std::size_t> count = commandCount(argv[++i]);
      if (!count) {
        return refuse("--undo takes a number of commands, 1 or more, not '" + std::string(argv[i]) +
                      "'");
      }
      play.keep = DuskArgs::Keep::Undo;
      play.undo = *count;
      ++undos;
    } else if (options && arg == "--no-notice") {
      play.notice = false;
    } else if (options && arg == "--continue") {
      play.keep = DuskArgs::Keep::Continue;
      ++continues;
    } else if (options && arg.size() > 1 && arg.front() == '-') {
      return refuse("unknown option '" + std::string(arg) + "'" + std::string(kSeeHelp));
    } else if (++folders == 1) {
      play.worldDir = std::string(arg);
    }
  }
  if (folders > 1) return refuse("one world folder at most" + std::string(kSeeHelp));
  if (undos > 0 && continues > 0) {
    return refuse("--continue and --undo go one at a time" + std::string(kSeeHelp));
  }
  if (!play.worldDir) return play;
  DuskArgs checked = playIn(*play.worldDir);
  if (checked.action == DuskArgs::Action::Refuse) return checked;
  return play;
}

bool dusk_holdsWorld(const std::string& dir) {
  std::error_code error;
  for (const char* name : kWorldFiles) {
    if (fs::exists(fs::path(dir) / name, error)) return true;
  }
  return false;
}

std::string dusk_defaultWorld(const std::string& current, const std::string& installed) {
  if (dusk_holdsWorld(current) || installed.empty() || !dusk_holdsWorld(installed)) return current;
  return installed;
}

std::string dusk_installedWorld() {
  const std::string game = platform::executablePath();
  if (game.empty()) return "";
  return (fs::path(game).parent_path() / DUSK_WORLD_FROM_GAME).lexically_normal().string();
}
