// Text helpers: ASCII letter case (names typed by the player and names in the
// data files are compared without regard to case), and the small pieces of
// wording that the game's messages and the toolkit's share.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

constexpr int AsciiLower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// True when the two texts are equal after folding ASCII upper case to lower.
constexpr bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(static_cast<unsigned char>(a[i])) !=
        AsciiLower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// "1 error", "2 errors".
std::string Plural(std::integral auto count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "a", "a and b", "a, b and c"; with `last` " or ": "a, b or c".
inline std::string Series(const std::vector<std::string>& words, std::string_view last = " and ") {
  // Appended piece by piece: GCC 12 at -O3 warns falsely about a sum.
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? last : std::string_view(", ");
    text += words[i];
  }
  return text;
}
