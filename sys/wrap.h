// Word wrapping for a terminal.
//
// The game's texts are long single lines or carry line breaks placed for some
// other width. WordWrap takes the text as it is written, in pieces of any
// size, and gives back what to send to a terminal whose rows are `width`
// columns wide: a word that does not fit on the row starts the next one, the
// blanks where a row was broken are dropped, and only a word longer than a
// whole row is broken inside.
//
// The text's line breaks are kept, but for those inside a paragraph that is
// wider than the row: a room's description is hard-wrapped near 75 columns,
// and at a narrower window each of its lines would leave a fragment of a row
// behind. A paragraph is a run of prose lines (neither blank nor indented)
// within one piece of text, as the game prints a description or the ending
// in one piece and each of its messages in another. In a paragraph whose
// widest line is wider than the row, a line end becomes a blank and the lines
// are wrapped together, unless a sentence ends there and the break was meant:
// the next line starts with a label (the "Exits:" line closing a description),
// or its first word would have fitted on the line within the paragraph's
// widest line. Blank lines, indented lines (an inscription) and text written
// with addAsIs (the map) are never joined. An indented line that is wrapped
// goes on in rows indented as much, under its first word, while its indent
// takes at most half the row.
//
// The last blanks and the word being written are held back, since the next
// piece of text may continue that word. release() writes them out; the console
// calls it before the player types and before another stream writes to the
// same screen.
//
// Columns: every byte but controls and UTF-8 continuation bytes takes one; a
// tab advances to the next multiple of 8. A width of 0 means no wrapping: the
// text passes unchanged and only the cursor's column is followed.
//
// The web page wraps the game's text itself, but joins the same line ends: the
// game tells it of each piece's JoinableParagraphs (sys/platform.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WordWrap {
 public:
  // What to write now for `text`, one piece of the game's text.
  std::string add(std::string_view text, std::size_t width);
  // What to write now for `text` that must reach the screen as it is, such as
  // a drawing: neither wrapped nor joined, only followed by the cursor.
  std::string addAsIs(std::string_view text, std::size_t width);
  // The held-back blanks and word, to write now: the word wrapped as usual,
  // of the blanks as many as fit on the row.
  std::string release(std::size_t width);
  // Text that reached the screen without passing here, such as the terminal's
  // echo of a typed line: only the cursor's column follows it.
  void echoed(std::string_view text, std::size_t width);
  // True when the cursor stands at the start of a row and nothing is held back.
  bool atRowStart() const { return column_ == 0 && blanks_.empty() && word_.empty(); }

 private:
  void placeWord(std::string& shown, std::size_t width);
  void placeBlanks(std::string& shown, std::size_t width);
  void breakRow(std::string& shown);
  void newRow();
  void startLine(std::size_t width);
  std::size_t blankColumns() const;

  std::size_t column_ = 0;    // columns already written on the cursor's row
  std::size_t rowStart_ = 0;  // where the row's text starts: 0, or the line's indent
  bool lineStart_ = true;     // no word yet since the last row end
  std::string hang_;          // the blanks that start each row of an indented line
  std::size_t hangColumns_ = 0;
  std::string blanks_;  // held back: blanks after the last word written
  std::string word_;    // held back: the word being written
  std::size_t wordColumns_ = 0;
};

// A paragraph of one piece of text that holds soft line ends: those that
// WordWrap::add joins, each into one blank, when the row is narrower than the
// paragraph's widest line. Offsets are bytes of the piece.
struct JoinableParagraph {
  struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;  // just after
    bool operator==(const Span&) const = default;
  };
  Span lines;              // from its first line's start to after its last line's line end
  std::size_t widest = 0;  // the columns of its widest line
  // Each soft line end: the blanks at the end of its line, a carriage return
  // before the line feed, and the line feed.
  std::vector<Span> softEnds;
};

// The paragraphs of `text`, one piece of the game's text, that hold a soft
// line end, in order.
std::vector<JoinableParagraph> JoinableParagraphs(std::string_view text);

// The row width asked for by a DUSKMIRE_WRAP value: 0 for no wrapping, N for N
// columns. Nothing when the value is missing or not a plain decimal number
// (the terminal's own width applies then).
std::optional<std::size_t> WrapWidthSetting(const char* value);
