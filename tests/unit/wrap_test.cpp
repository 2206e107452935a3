#include "sys/wrap.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support.h"
#include "sys/console.h"
#include "world/map.h"

namespace {

// The pieces written one after another, then whatever is still held back.
std::string Wrapped(const std::vector<std::string_view>& pieces, std::size_t width) {
  WordWrap wrap;
  std::string shown;
  for (const std::string_view piece : pieces) shown += wrap.add(piece, width);
  return shown + wrap.release(width);
}

TEST(WordWrap, BreaksRowsBetweenWords) {
  struct Case {
    std::vector<std::string_view> pieces;
    std::size_t width;
    std::string_view shown;
  };
  const Case cases[] = {
      {{"short enough\n"}, 80, "short enough\n"},
      {{"aaa bbb ccc"}, 7, "aaa bbb\nccc"},
      // The blanks where a row breaks are not carried over.
      {{"ab   cd"}, 4, "ab\ncd"},
      {{"ab \t cd"}, 4, "ab\ncd"},
      // The text's own line breaks stay, a row filled exactly needs no other.
      {{"one\n", "two three\n"}, 5, "one\ntwo\nthree\n"},
      {{"abcd\nefgh\n"}, 4, "abcd\nefgh\n"},
      {{"one two\r\nthree"}, 7, "one two\r\nthree"},
      {{"\n\n\n"}, 1, "\n\n\n"},
      // A word longer than a row is broken only there.
      {{"abcdefghij"}, 4, "abcd\nefgh\nij"},
      {{"xy abcdefghij z"}, 4, "xy\nabcd\nefgh\nij z"},
      {{"abcd efghijkl"}, 4, "abcd\nefgh\nijkl"},
      // Text ending without a line feed goes on in the next write, and a
      // word cut between two writes is still one word.
      {{"You are", " in the hall"}, 12, "You are in\nthe hall"},
      {{"the lan", "tern is lit"}, 10, "the\nlantern is\nlit"},
      {{"a", "b", "c", " ", "d", "e"}, 3, "abc\nde"},
      // A tab goes on to the next multiple of 8.
      {{"a\tb"}, 9, "a\tb"},
      {{"abcdefg\tx"}, 9, "abcdefg\tx"},
      {{"abcdefgh\tx"}, 9, "abcdefgh\nx"},
      // An indented line goes on under its first word, while the indent
      // takes at most half the row.
      {{"\tindented words"}, 16, "\tindented\n\twords"},
      {{"  aa bb cc"}, 7, "  aa bb\n  cc"},
      {{"   aa bb"}, 5, "   aa\nbb"},
      {{"  abcdefgh"}, 6, "  abcd\n  efgh"},
      {{"  aa ", "bb\ncc dd"}, 5, "  aa\n  bb\ncc dd"},
      // A letter of several UTF-8 bytes takes one column and is never cut.
      {{"caf\xc3\xa9 cr\xc3\xa8me"}, 10, "caf\xc3\xa9 cr\xc3\xa8me"},
      {{"caf\xc3\xa9 cr\xc3\xa8me"}, 9, "caf\xc3\xa9\ncr\xc3\xa8me"},
      {{"\xc3\xa9\xc3\xa9\xc3\xa9"}, 2, "\xc3\xa9\xc3\xa9\n\xc3\xa9"},
      // Width 0: no wrapping at all.
      {{"a very long line that would never fit   \t anywhere"},
       0,
       "a very long line that would never fit   \t anywhere"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Wrapped(c.pieces, c.width), c.shown)
        << "first piece \"" << c.pieces.front() << "\" at width " << c.width;
  }
}

TEST(WordWrap, HoldsBackOnlyTheLastBlanksAndWord) {
  WordWrap wrap;
  EXPECT_EQ(wrap.add("\n\n||Enter command >> ", 80), "\n\n||Enter command >>");
  EXPECT_FALSE(wrap.atRowStart());
  EXPECT_EQ(wrap.release(80), " ");
  EXPECT_EQ(wrap.release(80), "");

  // A prompt that fills its row: the cursor waits at its end.
  EXPECT_EQ(wrap.add("\nPress enter to continue...", 20), "\nPress enter to");
  EXPECT_EQ(wrap.release(20), "\ncontinue...");
}

TEST(WordWrap, KnowsWhetherTheCursorIsAtTheStartOfARow) {
  WordWrap wrap;
  EXPECT_TRUE(wrap.atRowStart());
  wrap.add("\nPlayer dead: GAME OVER!", 80);
  EXPECT_FALSE(wrap.atRowStart());
  wrap.add("\n", 80);
  EXPECT_TRUE(wrap.atRowStart());

  // The terminal's echo of a typed line ends the row the prompt was on.
  wrap.add("Press enter to exit...", 80);
  wrap.release(80);
  wrap.echoed("\n", 80);
  EXPECT_TRUE(wrap.atRowStart());

  // Typed letters that run past the row's end: the terminal went on to the
  // next row, so a word that fits there follows them.
  wrap.add("abcd", 6);
  wrap.release(6);
  wrap.echoed("xyz", 6);
  EXPECT_FALSE(wrap.atRowStart());
  EXPECT_EQ(wrap.add(" ab cd\n", 6), " ab\ncd\n");

  // Width 0 only follows the cursor.
  EXPECT_EQ(wrap.add("no wrapping here", 0), "no wrapping here");
  EXPECT_FALSE(wrap.atRowStart());
}

TEST(WordWrap, TheWidthOfTheMomentAppliesToTextNotYetWritten) {
  WordWrap wrap;
  std::string shown = wrap.add("aaaa bbbb", 20);
  EXPECT_EQ(shown, "aaaa");
  shown += wrap.add(" cccc", 5);  // the window has become narrower
  shown += wrap.release(5);
  EXPECT_EQ(shown, "aaaa\nbbbb\ncccc");
}

// A paragraph wider than the row is wrapped as one: its soft line ends join
// the lines, the line ends meant by its author stay.
TEST(WordWrap, JoinsTheLinesOfAParagraphWiderThanTheRow) {
  struct Case {
    std::vector<std::string_view> pieces;
    std::size_t width;
    std::string_view shown;
  };
  const Case cases[] = {
      {{"aa bb cc\ndd ee\n"}, 5, "aa bb\ncc dd\nee\n"},
      {{"aa bb cc  \ndd ee\n"}, 5, "aa bb\ncc dd\nee\n"},
      {{"aa bb cc\r\ndd ee\r\n"}, 5, "aa bb\ncc dd\nee\r\n"},
      {{"aa bb cc\ndd ee"}, 5, "aa bb\ncc dd\nee"},
      {{"aaa bb c\nsaid: x\n"}, 7, "aaa bb\nc said:\nx\n"},
      // A row as wide as the paragraph, or no wrapping: as printed.
      {{"aa bb cc\ndd\n"}, 8, "aa bb cc\ndd\n"},
      {{"aa bb cc\ndd\n"}, 0, "aa bb cc\ndd\n"},
      // Blank and indented lines, and lines written one at a time, stay.
      {{"aa bb cc\n\ndd ee\n"}, 5, "aa bb\ncc\n\ndd ee\n"},
      {{"aa bb cc\n \ndd ee\n"}, 5, "aa bb\ncc\n \ndd ee\n"},
      {{"aa bb cc\n  dd ee\nff\n"}, 5, "aa bb\ncc\n  dd\n  ee\nff\n"},
      {{"aaaa bbbb cc\n\tdd\n"}, 10, "aaaa bbbb\ncc\n\tdd\n"},
      {{"aa bb cc\n", "dd ee\n"}, 5, "aa bb\ncc\ndd ee\n"},
      // After a sentence: a label goes on a line of its own, and so does a
      // word that the author could have fitted on the line.
      {{"aaaa bbbb c.\nExits: n.\n"}, 10, "aaaa bbbb\nc.\nExits: n.\n"},
      {{"aaaa \"bb c.\"\nExits: n.\n"}, 10, "aaaa \"bb\nc.\"\nExits: n.\n"},
      {{"aa bb cc dd\nee.\nff gg\n"}, 5, "aa bb\ncc dd\nee.\nff gg\n"},
      {{"aa bb cc.\ndd eeeee\n"}, 8, "aa bb\ncc. dd\neeeee\n"},
      {{"aa bb cc!)\ndd eeeee\n"}, 9, "aa bb\ncc!) dd\neeeee\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Wrapped(c.pieces, c.width), c.shown)
        << "first piece \"" << c.pieces.front() << "\" at width " << c.width;
  }
}

// What the web page is told of a piece of text: the paragraphs that hold a
// soft line end, and where those line ends are, blanks before them included.
TEST(JoinableParagraphs, SayWhereTheSoftLineEndsAre) {
  using Span = JoinableParagraph::Span;
  struct Case {
    std::string_view text;
    std::vector<Span> lines;  // of each paragraph
    std::vector<std::size_t> widest;
    std::vector<std::vector<Span>> softEnds;
  };
  const Case cases[] = {
      {"aa bb cc  \ndd ee\n", {{0, 17}}, {8}, {{{8, 11}}}},
      {"aa bb cc\r\ndd ee\r\n", {{0, 17}}, {8}, {{{8, 10}}}},
      // Without its last line feed; an indented line and a blank one end
      // a paragraph; a paragraph with no soft line end is not told.
      {"x\n  aa bb\ncc dd ee\nff", {{10, 21}}, {8}, {{{18, 19}}}},
      {"Hello.\nExits: n.\n\naa bb cc\ndd\nee ff\n", {{18, 36}}, {8}, {{{26, 27}, {29, 30}}}},
      {"aaaa bbbb c.\nExits: n.\n", {}, {}, {}},
      {"", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<JoinableParagraph> found = JoinableParagraphs(c.text);
    ASSERT_EQ(found.size(), c.lines.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].lines, c.lines[i]);
      EXPECT_EQ(found[i].widest, c.widest[i]);
      EXPECT_EQ(found[i].softEnds, c.softEnds[i]);
    }
  }
}

// The map's rows are 52 columns. Written as it is, even at 40 its rows stay
// whole (the terminal breaks them), and the cursor's column follows them.
TEST(WordWrap, TheMapAsItIsAtAnyWidth) {
  FreshPlayer();
  VisitMap map{};
  CreateMap(&map);
  RoomVisited(&map, player.x, player.y);
  std::string drawing;
  {
    ConsoleCapture capture;
    PrintMap(&map);
    drawing = capture.out();
  }
  for (const std::size_t width : {80, 52, 40, 0}) {
    WordWrap wrap;
    std::string shown = wrap.add("||Enter command >> ", width);
    shown += wrap.addAsIs(drawing, width);
    EXPECT_EQ(shown, "||Enter command >> " + drawing);
    EXPECT_TRUE(wrap.atRowStart());
  }
  // A row run past the window's edge goes on in the next: 52 columns at 40
  // leave the cursor at 12, with room for more words.
  WordWrap wrap;
  EXPECT_EQ(wrap.addAsIs(std::string(52, '*'), 40), std::string(52, '*'));
  EXPECT_EQ(wrap.add(" ab cde fghij\n", 40), " ab cde fghij\n");
}

TEST(WrapWidthSetting, OnlyAPlainNumberCounts) {
  EXPECT_EQ(WrapWidthSetting("0"), std::optional<std::size_t>(0));
  EXPECT_EQ(WrapWidthSetting("72"), std::optional<std::size_t>(72));
  for (const char* value :
       {"", "-3", "+72", " 72", "72 ", "72x", "wide", "0x40", "99999999999999999999999999"}) {
    EXPECT_EQ(WrapWidthSetting(value), std::nullopt) << "\"" << value << "\"";
  }
  EXPECT_EQ(WrapWidthSetting(nullptr), std::nullopt);
}

}  // namespace
