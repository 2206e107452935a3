// Small worlds written to a scratch folder for the toolkit's tests, and the
// pieces they are made of.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "data/files.h"

// The four files of a world; a file left out (std::nullopt) is not written.
struct WorldFiles {
  std::optional<std::string> rooms;
  std::optional<std::string> enemies;
  std::optional<std::string> items;
  std::optional<std::string> switches;
};

// A folder of its own under the system's temporary folder, removed again
// when the object goes.
class TempWorld {
 public:
  explicit TempWorld(const WorldFiles& files) {
    static int made = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("authoring-test-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    write(DATA_ROOM_FILE, files.rooms);
    write(DATA_ENEMY_FILE, files.enemies);
    write(DATA_ITEM_FILE, files.items);
    write(DATA_SWITCH_FILE, files.switches);
  }
  ~TempWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempWorld(const TempWorld&) = delete;
  TempWorld& operator=(const TempWorld&) = delete;

  std::string dir() const { return path_.string(); }

 private:
  void write(const char* name, const std::optional<std::string>& bytes) {
    if (!bytes) return;
    std::ofstream(path_ / name, std::ios::binary) << *bytes;
  }

  std::filesystem::path path_;
};

// One room record of seven lines: cell, title, description (one line),
// closing delimiter, exits, lock and a blank line. The record that starts on
// line L has its exits on L + 4 and its lock on L + 5.
inline std::string RoomRecord(int x, int y, const std::string& title, const std::string& exits,
                              int lock = 0) {
  return std::to_string(x) + " " + std::to_string(y) + "\n" + title + "\n~" + title + ".\n~\n" +
         exits + "\n" + std::to_string(lock) + "\n\n";
}

// The smallest good world: the start (24, 24) with a door north into the
// Vault (25, 24), which holds the SecurityTape and has its door back south.
inline const std::string kStartRoom = RoomRecord(24, 24, "Start", "1 0 0 0");  // lines 1-7
inline const std::string kVaultRoom = RoomRecord(25, 24, "Vault", "0 1 0 0");  // lines 8-14
inline const std::string kTapeInVault = "25 24\n1\nSecurityTape t\n";          // lines 1-3
inline const std::string kNoSwitches = "Lever 0\n0\n";

inline WorldFiles GoodWorld() { return {kStartRoom + kVaultRoom, "", kTapeInVault, kNoSwitches}; }
