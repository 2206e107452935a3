#include "sys/wrap.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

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

// The columns `text` takes on one row that starts at column 0.
std::size_t columnsOf(std::string_view text) {
  std::size_t column = 0;
  for (const char c : text) {
    if (c == '\t') {
      column = afterBlank(column, c);
    } else if (takesColumn(c)) {
      ++column;
    }
  }
  return column;
}

// A line without its line end (a carriage return before the line feed
// belongs to it) and without the blanks before that.
std::string_view withoutEnd(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
  return line;
}

// Prose starts at its row's first column with something to read: not a blank
// line, not an indented one, and no carriage return inside to go back over it.
bool isProse(std::string_view line) {
  line = withoutEnd(line);
  return !line.empty() && !isBlank(line.front()) && takesColumn(line.front()) &&
         line.find('\r') == std::string_view::npos;
}

std::string_view firstWord(std::string_view line) {
  return line.substr(0, line.find_first_of(" \t\r"));
}

// A sentence ends in a full stop, an exclamation or a question mark, perhaps
// inside quotes or brackets.
bool endsSentence(std::string_view line) {
  line = withoutEnd(line);
  while (!line.empty() && std::string_view("\"')]").find(line.back()) != std::string_view::npos) {
    line.remove_suffix(1);
  }
  return !line.empty() && std::string_view(".!?").find(line.back()) != std::string_view::npos;
}

// A first word that ends in a colon, like "Exits:".
bool startsWithLabel(std::string_view line) {
  const std::string_view word = firstWord(line);
  return word.size() > 1 && word.back() == ':';
}

// Whether the line end between two lines of one paragraph is only where the
// text's own width ran out. It is kept where a sentence ends and the author
// meant the break: the next line is a label (a room's "Exits:"), or its first
// word would still have fitted within the paragraph's widest line.
bool isSoft(std::string_view line, std::string_view next, std::size_t widest) {
  if (!endsSentence(line)) return true;
  if (startsWithLabel(next)) return false;
  return columnsOf(withoutEnd(line)) + 1 + columnsOf(firstWord(next)) > widest;
}

// `text` with the soft line ends of its paragraphs wider than `width` joined
// by a blank, so the lines can be wrapped afresh.
std::string joinParagraphs(std::string_view text, std::size_t width) {
  std::string joined;
  joined.reserve(text.size());
  std::size_t copied = 0;
  for (const JoinableParagraph& paragraph : JoinableParagraphs(text)) {
    if (paragraph.widest <= width) continue;
    for (const JoinableParagraph::Span& soft : paragraph.softEnds) {
      joined.append(text.substr(copied, soft.begin - copied));
      joined += ' ';
      copied = soft.end;
    }
  }
  joined.append(text.substr(copied));
  return joined;
}

}  // namespace

std::string WordWrap::add(std::string_view text, std::size_t width) {
  if (width == 0) return addAsIs(text, 0);
  const std::string joined = joinParagraphs(text, width);
  std::string shown;
  shown.reserve(joined.size() + joined.size() / width + 1);
  for (const char c : joined) {
    if (endsRow(c)) {
      placeWord(shown, width);
      placeBlanks(shown, width);
      shown += c;
      newRow();
    } else if (isBlank(c)) {
      placeWord(shown, width);
      blanks_ += c;
    } else {
      if (lineStart_) startLine(width);
      if (takesColumn(c)) {
        // A word as long as a whole row can only be broken: it gets a row of
        // its own and goes on in the next.
        if (wordColumns_ == width - hangColumns_) {
          if (column_ + blankColumns() + wordColumns_ > width) {
            breakRow(shown);
            blanks_.clear();
          }
          placeWord(shown, width);
        }
        ++wordColumns_;
      }
      word_ += c;
    }
  }
  return shown;
}

std::string WordWrap::addAsIs(std::string_view text, std::size_t width) {
  std::string shown = release(width);
  shown += text;
  echoed(text, width);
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
      newRow();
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

// A new row, in the line being written: it starts under the line's first
// word.
void WordWrap::breakRow(std::string& shown) {
  if (column_ == rowStart_) return;
  shown += '\n';
  shown += hang_;
  column_ = rowStart_ = hangColumns_;
}

// The text's own line end, or the terminal's: a row from its first column.
void WordWrap::newRow() {
  column_ = rowStart_ = 0;
  hang_.clear();
  hangColumns_ = 0;
  lineStart_ = true;
}

// The first word of a line: an indented line wraps under it while the
// indent takes at most half the row.
void WordWrap::startLine(std::size_t width) {
  lineStart_ = false;
  if (column_ != 0 || 2 * blankColumns() > width) return;
  hang_ = blanks_;
  hangColumns_ = blankColumns();
}

std::size_t WordWrap::blankColumns() const {
  std::size_t column = column_;
  for (const char blank : blanks_) column = afterBlank(column, blank);
  return column - column_;
}

std::vector<JoinableParagraph> JoinableParagraphs(std::string_view text) {
  // Where each line starts; the last one has no line feed.
  std::vector<std::size_t> starts = {0};
  for (std::size_t end = text.find('\n'); end != std::string_view::npos;
       end = text.find('\n', end + 1)) {
    starts.push_back(end + 1);
  }
  const auto lineEnd = [&](std::size_t i) {
    return i + 1 < starts.size() ? starts[i + 1] - 1 : text.size();
  };
  const auto line = [&](std::size_t i) { return text.substr(starts[i], lineEnd(i) - starts[i]); };

  std::vector<JoinableParagraph> found;
  for (std::size_t first = 0; first < starts.size();) {
    if (!isProse(line(first))) {
      ++first;
      continue;
    }
    std::size_t end = first;
    JoinableParagraph paragraph;
    for (; end < starts.size() && isProse(line(end)); ++end) {
      paragraph.widest = std::max(paragraph.widest, columnsOf(withoutEnd(line(end))));
    }
    paragraph.lines = {starts[first], end < starts.size() ? starts[end] : text.size()};
    for (std::size_t i = first; i + 1 < end; ++i) {
      if (isSoft(line(i), line(i + 1), paragraph.widest)) {
        paragraph.softEnds.push_back({starts[i] + withoutEnd(line(i)).size(), starts[i + 1]});
      }
    }
    if (!paragraph.softEnds.empty()) found.push_back(std::move(paragraph));
    first = end;
  }
  return found;
}

std::optional<std::size_t> WrapWidthSetting(const char* value) {
  if (value == nullptr) return std::nullopt;
  const char* end = value + std::strlen(value);
  std::size_t width = 0;
  const auto [stop, error] = std::from_chars(value, end, width);
  if (error != std::errc() || stop != end || stop == value) return std::nullopt;
  return width;
}
