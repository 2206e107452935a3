// Start-up: builds the world from the four data files and creates the player.
#pragma once

#include <string_view>

// Reads the data files from the folder `worldDir`, by default the current one
// (the files are then opened by their bare names). Always 0; a data file that
// cannot be opened simply loads nothing.
int dusk_init(std::string_view worldDir = {});
