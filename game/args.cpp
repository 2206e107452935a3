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

constexpr std::string_view kHelp = R"(Usage: duskmire [WORLD_DIR]
Play Escape from Duskmire, a text adventure for the console.

The world is read from the files rooms1.dat, enemies3.dat, items1.dat and
switches3.dat in WORLD_DIR. Without WORLD_DIR the game plays the world in the
current folder, or else the world installed with it.

  -h, --help     show this help and exit
      --version  show the version and exit

Type one command a line at the prompt: n, s, e, w, look, get NAME, inv, quit
and more; the manual page duskmire(6) or the README lists them all.

Exit status: 1 when the game ends with an item in hand, 0 when it ends with
empty hands, 2 when the command line is wrong.
)";

constexpr std::array kWorldFiles = {DATA_ROOM_FILE, DATA_ENEMY_FILE, DATA_ITEM_FILE,
                                    DATA_SWITCH_FILE};

constexpr std::string_view kSeeHelp = " (see duskmire --help)";

DuskArgs refuse(std::string what) {
  return {DuskArgs::Action::Refuse, std::nullopt, "duskmire: " + std::move(what) + "\n"};
}

// The world folder named on the command line, when it is a folder.
DuskArgs playIn(const std::string& dir) {
  std::error_code error;
  const fs::file_type type = fs::status(dir, error).type();
  if (type == fs::file_type::directory) return {DuskArgs::Action::Play, dir, ""};
  const bool missing = type == fs::file_type::not_found || type == fs::file_type::none;
  return refuse((missing ? "no such folder: '" : "not a folder: '") + dir + "'");
}

}  // namespace

DuskArgs dusk_args(int argc, const char* const argv[]) {
  std::optional<std::string> folder;
  int folders = 0;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      return {DuskArgs::Action::Help, std::nullopt, std::string(kHelp)};
    } else if (options && arg == "--version") {
      return {DuskArgs::Action::Version, std::nullopt,
              "duskmire (Escape from Duskmire) " + std::string(DUSK_VERSION) + "\n"};
    } else if (options && arg.size() > 1 && arg.front() == '-') {
      return refuse("unknown option '" + std::string(arg) + "'" + std::string(kSeeHelp));
    } else if (++folders == 1) {
      folder = std::string(arg);
    }
  }
  if (folders > 1) return refuse("one world folder at most" + std::string(kSeeHelp));
  if (folder) return playIn(*folder);
  return {};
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
