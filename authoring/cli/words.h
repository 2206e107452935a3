// Small pieces of the toolkit's wording that every subcommand shares.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sys/text.h"

namespace authoring {

// "1 error", "2 errors"; "a, b and c" (sys/text.h).
using ::Plural;
using ::Series;

// A folder as the toolkit names it: as given, without slashes at its end
// ("worlds/mine/" is "worlds/mine"), but "/" stays "/". "" is the current folder.
inline std::string TrimmedFolder(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace authoring
