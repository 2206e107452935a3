#include "authoring/check/lines.h"

#include <charconv>
#include <memory>

#include "data/utils.h"
#include "sys/console.h"
#include "sys/readers.h"

namespace authoring {

namespace {

// The longest piece of a line quoted.
constexpr std::size_t kQuoteLength = 30;

}  // namespace

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsSpace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && !IsSpace(static_cast<unsigned char>(line[i]))) ++i;
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<long long> Integer(std::string_view word) {
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return {};
  return value;
}

std::string Follow(int count) {
  return std::to_string(count) + (count == 1 ? " follows" : " follow");
}

std::string Quoted(std::string_view text) {
  if (text.size() <= kQuoteLength) return "'" + std::string(text) + "'";
  const std::size_t blank = text.rfind(' ', kQuoteLength);
  const std::size_t cut = blank == std::string_view::npos || blank == 0 ? kQuoteLength : blank;
  return "'" + std::string(text.substr(0, cut)) + " ...'";
}

Lines::Lines(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos;
       end = text.find('\n', start)) {
    lines_.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  lines_.push_back(text.substr(start));
}

std::string_view Lines::at(int n) const {
  if (n < 1 || n > count()) return {};
  return lines_[static_cast<std::size_t>(n - 1)];
}

int Lines::nextText(int n) const {
  for (int next = n + 1; next <= count(); ++next) {
    if (!words(next).empty()) return next;
  }
  return 0;
}

bool HoldsNumbers(const Lines& lines, int n, std::size_t count) {
  const std::vector<std::string_view> words = lines.words(n);
  if (words.size() != count) return false;
  for (std::string_view word : words) {
    if (!Integer(word)) return false;
  }
  return true;
}

std::optional<std::string> DataFileText(const std::string& dir, const std::string& file) {
  const std::string path = dir.empty() ? file : dir + "/" + file;
  const std::unique_ptr<InStream> in = OpenDataFile(path.c_str());
  if (!in) return {};
  std::string text;
  for (int c = in->get(); c != END_OF_INPUT; c = in->get()) text += static_cast<char>(c);
  return text;
}

}  // namespace authoring
