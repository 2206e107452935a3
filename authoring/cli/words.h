// Small pieces of the toolkit's wording that every subcommand shares.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace authoring {

// "1 error", "2 errors".
std::string Plural(std::integral auto count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "a", "a and b", "a, b and c".
inline std::string Series(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
  }
  return text;
}

// A folder as the toolkit names it: as given, without slashes at its end
// ("worlds/mine/" is "worlds/mine"), but "/" stays "/". "" is the current folder.
inline std::string TrimmedFolder(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace authoring
