// A data file's lines as its author sees them, and the reading of their
// words and numbers that the causes of a stopped load and the slips that
// load without a word share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace authoring {

// The words of `line`: runs of bytes other than white space.
std::vector<std::string_view> Words(std::string_view line);

// A decimal integer as the loaders read one, and nothing else.
std::optional<long long> Integer(std::string_view word);

// "1 follows", "2 follow": the lines after a count.
std::string Follow(int count);

// 'text', a long one cut after a word.
std::string Quoted(std::string_view text);

class Lines {
 public:
  explicit Lines(std::string_view text);

  // How many lines the file holds (a last one without a line end counts).
  int count() const { return static_cast<int>(lines_.size()); }

  // Line `n`, counted from 1; "" outside the file.
  std::string_view at(int n) const;

  // The words of line `n`.
  std::vector<std::string_view> words(int n) const { return Words(at(n)); }

  // The first line after `n` that holds a word; 0 when none does.
  int nextText(int n) const;

 private:
  std::vector<std::string_view> lines_;
};

// Line `n` holds exactly `count` integers and nothing else.
bool HoldsNumbers(const Lines& lines, int n, std::size_t count);

// The text of the world file `file` in the folder `dir`, read as the
// loaders read it (in the runtime's text mode); none when it cannot be read.
std::optional<std::string> DataFileText(const std::string& dir, const std::string& file);

}  // namespace authoring
