// The pieces of the small worlds that the toolkit's tests write to their
// scratch folders (scratch_folder.h).
#pragma once

#include <string>

#include "scratch_folder.h"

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
