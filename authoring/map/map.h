// `duskmire-world map`: the whole world drawn for its author, north up, as
// text for the terminal or as an SVG picture for a browser.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "authoring/cli/command.h"
#include "authoring/model/model.h"

namespace authoring {

inline constexpr Option kMapOptions[] = {
    {"--svg", "FILE", "draw an SVG picture into FILE instead of the text map"},
};
inline constexpr Command kMapCommand{
    "map", "draw the world in DIR as a text map, or as an SVG picture", kMapOptions};

// The cells a map shows: every room, the start, (0, 0) when the three gems
// are placed, switch targets, and rock that holds an item, an enemy or a
// switch.
std::vector<Cell> ShownCells(const Model& model);

// The text map: the grid with its exits, a legend, and a list of the rooms
// with what they hold. Rows and columns without anything to show are left
// out and marked.
std::string TextMap(const Model& model);

// The same as a standalone SVG document (map_svg.cpp).
std::string SvgMap(const Model& model);

// One line for each data file the map lacks wholly or in part, in the
// order the game loads them: a file missing (or a folder in its place), or
// one whose loading stopped, named at the line where it stopped. Empty when
// the whole world loaded.
std::vector<std::string> MissingFromMap(const Model& model);

// `map [--svg FILE] [DIR]`: 0 the whole world drawn, 1 drawn without what
// MissingFromMap names (told on `err`), 2 the folder or the picture's file
// cannot be used. The text map goes to `out`, the picture to its file.
int MapMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace authoring
