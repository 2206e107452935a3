// The names of the four data files a world is made of, read from the folder
// the game starts in or the one named on its command line.
#pragma once

inline constexpr const char* DATA_ROOM_FILE = "rooms1.dat";
inline constexpr const char* DATA_ENEMY_FILE = "enemies3.dat";
inline constexpr const char* DATA_ITEM_FILE = "items1.dat";
inline constexpr const char* DATA_SWITCH_FILE = "switches3.dat";
