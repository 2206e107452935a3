// A whole world from its four data files.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sys/console.h"

// The four data files of a world, each null when it could not be opened.
struct DataFiles {
  std::unique_ptr<InStream> enemies;
  std::unique_ptr<InStream> rooms;
  std::unique_ptr<InStream> items;
  std::unique_ptr<InStream> switches;
  std::string folder;  // where they were looked for, "" for the working directory
};

// What a world is without one of its four files (a name of data/files.h):
// "every cell is rock", "no enemies", "no items", "no switches". The game says
// it of a file that did not open, and the world toolkit of every file whose
// share of the world is missing.
const char* WithoutDataFile(std::string_view file);

// Opens the four files, in the order enemies, rooms, items, switches, in
// `folder` ("" for the working directory).
DataFiles OpenDataFiles(const std::string& folder = "");

// Runs the four loaders on rooms that are fresh walls: rooms first, since only
// they open cells and random enemies avoid walls; then enemies, items and
// switches. A missing file is reported by its loader and loads nothing; a
// second line on standard error names it with its folder
// ("./rooms1.dat: cannot be opened ...").
void LoadWorld(const DataFiles& files);
