// Small pieces of the toolkit's wording that every subcommand shares.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace authoring {

// "1 error", "2 errors".
std::string Plural(std::integral auto count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// A folder as the toolkit names it: as given, without slashes at its end
// ("worlds/mine/" is "worlds/mine"), but "/" stays "/". "" is the current folder.
inline std::string TrimmedFolder(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace authoring
