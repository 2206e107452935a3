#include "sys/wrap.h"

#include <charconv>
#include <cstring>

namespace {

constexpr std::size_t kTabStop = 8;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A carriage return sends the cursor back to the row's start as a line feed does.
bool endsRow(char c) { return c == '\n' || c == '\r'; }

// Controls take no column, nor do the continuation bytes of a UTF-8 character.
bool takesColumn(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte != 0x7f && (byte & 0xC0) != 0x80;
}

// The column after a blank written at `column`.
std::size_t afterBlank(std::size_t column, char blank) {
  return blank == '\t' ? column - column % kTabStop + kTabStop : column + 1;
}

}  // namespace

std::string WordWrap::add(std::string_view text, std::size_t width) {
  if (width == 0) {
    std::string shown = release(0);
    shown += text;
    echoed(text, 0);
    return shown;
  }
  std::string shown;
  shown.reserve(text.size() + text.size() / width + 1);
  for (const char c : text) {
    if (endsRow(c)) {
      placeWord(shown, width);
      placeBlanks(shown, width);
      shown += c;
      column_ = 0;
    } else if (isBlank(c)) {
      placeWord(shown, width);
      blanks_ += c;
    } else {
      if (takesColumn(c)) {
        // A word as long as a whole row can only be broken: it gets a row of
        // its own and goes on in the next.
        if (wordColumns_ == width) {
          breakRow(shown);
          blanks_.clear();
          placeWord(shown, width);
        }
        ++wordColumns_;
      }
      word_ += c;
    }
  }
  return shown;
}

std::string WordWrap::release(std::size_t width) {
  std::string shown;
  placeWord(shown, width);
  placeBlanks(shown, width);
  return shown;
}

void WordWrap::echoed(std::string_view text, std::size_t width) {
  for (const char c : text) {
    if (endsRow(c)) {
      column_ = 0;
    } else if (c == '\t') {
      column_ = afterBlank(column_, c);
    } else if (takesColumn(c)) {
      // The terminal moves on to the next row by itself.
      column_ = width > 0 && column_ >= width ? 1 : column_ + 1;
    }
  }
}

// The held-back word after the held-back blanks when both fit on the row;
// otherwise the blanks are dropped and the word starts the next row.
void WordWrap::placeWord(std::string& shown, std::size_t width) {
  if (word_.empty()) return;
  const std::size_t start = column_ + blankColumns();
  if (width == 0 || start + wordColumns_ <= width) {
    shown += blanks_;
    column_ = start;
  } else {
    breakRow(shown);
  }
  shown += word_;
  column_ += wordColumns_;
  blanks_.clear();
  word_.clear();
  wordColumns_ = 0;
}

// The held-back blanks that fit on the row; the rest would only push the
// cursor onto the next row.
void WordWrap::placeBlanks(std::string& shown, std::size_t width) {
  for (const char blank : blanks_) {
    const std::size_t next = afterBlank(column_, blank);
    if (width > 0 && next > width) break;
    shown += blank;
    column_ = next;
  }
  blanks_.clear();
}

void WordWrap::breakRow(std::string& shown) {
  if (column_ > 0) shown += '\n';
  column_ = 0;
}

std::size_t WordWrap::blankColumns() const {
  std::size_t column = column_;
  for (const char blank : blanks_) column = afterBlank(column, blank);
  return column - column_;
}

std::optional<std::size_t> WrapWidthSetting(const char* value) {
  if (value == nullptr) return std::nullopt;
  const char* end = value + std::strlen(value);
  std::size_t width = 0;
  const auto [stop, error] = std::from_chars(value, end, width);
  if (error != std::errc() || stop != end || stop == value) return std::nullopt;
  return width;
}
