// `duskmire-world map`: the whole world drawn for its author, as text for the
// terminal or as an SVG picture.
#pragma once

#include <string>
#include <vector>

#include "tools/world/model.h"

namespace authoring {

// The text map with its legend, north up.
std::string TextMap(const Model& model);
// The same as a standalone SVG document.
std::string SvgMap(const Model& model);

// `map [--svg FILE] [DIR]`.
int MapMain(const std::vector<std::string>& args);

}  // namespace authoring
