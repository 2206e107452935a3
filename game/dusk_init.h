// Start-up: builds the world from the four data files and creates the player.
#pragma once

#include <array>
#include <string_view>

// The data files of a world, in the order start-up opens them.
inline constexpr std::array<const char*, 4> DUSK_DATA_FILES = {"enemies3.dat", "rooms1.dat",
                                                               "items1.dat", "switches3.dat"};

// Reads the data files from the folder `worldDir`, by default the current one
// (the files are then opened by their bare names). Always 0; a data file that
// cannot be opened simply loads nothing.
int dusk_init(std::string_view worldDir = {});
