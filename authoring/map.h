// `duskmire-world map`: the whole world drawn for its author, north up, as
// text for the terminal or as an SVG picture for a browser.
#pragma once

#include <string>
#include <vector>

#include "authoring/command.h"
#include "authoring/model.h"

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

// `map [--svg FILE] [DIR]`.
int MapMain(const std::vector<std::string>& args);

}  // namespace authoring
