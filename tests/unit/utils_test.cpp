/*
 * Tests the low-level text readers: lines, delimited texts, words and numbers taken from an
 * in-memory stream. Most tests read once or twice, compare the value and then drain the stream
 * with Rest, because what a reader leaves behind is what the next one will start on. The readers
 * that fill a caller's buffer run against Guarded, which shows writes outside the given size.
 * Refused arguments are checked through the captured standard error.
 */
#include "data/utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sys/console.h"

namespace {

// A buffer of `size` bytes between guard bytes that no reader may touch.
class Guarded {
 public:
  // Lays out 8 guard bytes, the buffer and 8 more guard bytes in one string, all filled with x. A
  // size of 31 gives 47 bytes, with the buffer at offsets 8 to 38.
  explicit Guarded(int size)
      : size_(size), bytes_(static_cast<std::size_t>(size) + 2 * kGuard, 'x') {}
  char* data() { return bytes_.data() + kGuard; }
  // Reads up to the first zero byte. In a buffer nobody wrote to, that is the string's own
  // terminator behind the rear guard, so the call stays in bounds and returns only x characters.
  std::string text() const { return std::string(bytes_.data() + kGuard); }
  bool guardsIntact() const {
    for (std::size_t i = 0; i < kGuard; ++i) {
      // Checks one byte from the front and its mirror image from the back in the same step.
      if (bytes_[i] != 'x' || bytes_[bytes_.size() - 1 - i] != 'x') return false;
    }
    return true;
  }
  // True when every byte from `from` to the end of the buffer is zero.
  bool zeroFrom(int from) const {
    for (int i = from; i < size_; ++i) {
      if (bytes_[kGuard + static_cast<std::size_t>(i)] != '\0') return false;
    }
    return true;
  }

 private:
  static constexpr std::size_t kGuard = 8;
  int size_;
  std::string bytes_;
};

// What is left in the stream.
std::string Rest(InStream* stream) {
  // Consumes the stream up to its end, so nothing can be read from it afterwards.
  std::string rest;
  for (int c = stream->get(); c != END_OF_INPUT; c = stream->get()) rest += static_cast<char>(c);
  return rest;
}

// Only blanks in front of the text are dropped; the two behind it count, giving 13 characters.
// From offset 13 on the buffer must be zero right to its end, not just at the terminator.
TEST(ReadLine, SkipsBlankLinesAndIndentationAndKeepsTrailingBlanks) {
  auto stream = MemoryStream("\n\n   Dark Cellar  \nnext");
  Guarded buffer(31);
  ASSERT_EQ(ReadLine(buffer.data(), 31, stream.get()), 1);
  EXPECT_EQ(buffer.text(), "Dark Cellar  ");
  EXPECT_TRUE(buffer.zeroFrom(13));
  EXPECT_EQ(Rest(stream.get()), "next");
}

// Thirty characters and the terminator fill all 31 bytes. The line feed must still be taken when
// the buffer is full, or it would stay in front of the next read.
TEST(ReadLine, ALineOfExactlyThirtyFitsAndItsLineFeedIsConsumed) {
  const std::string thirty(30, 'a');
  auto stream = MemoryStream(thirty + "\nnext");
  Guarded buffer(31);
  ReadLine(buffer.data(), 31, stream.get());
  EXPECT_EQ(buffer.text(), thirty);
  EXPECT_TRUE(buffer.guardsIntact());
  EXPECT_EQ(Rest(stream.get()), "next");
}

// The two leading blanks do not use up any of the 30 places. The surplus is read and thrown away
// up to and including the line feed, so the next read begins on the next line.
TEST(ReadLine, ALongerLineKeepsItsStartAndDropsTheRestOfTheLine) {
  auto stream = MemoryStream("  " + std::string(30, 'a') + "bcdefghij\tk \nnext\n");
  Guarded buffer(31);
  ASSERT_EQ(ReadLine(buffer.data(), 31, stream.get()), 1);
  EXPECT_EQ(buffer.text(), std::string(30, 'a'));
  EXPECT_TRUE(buffer.guardsIntact());
  EXPECT_EQ(Rest(stream.get()), "next\n");
}

// Reaching the end is not a failure here: the result is 1 with a zeroed buffer, so a caller cannot
// recognise the end by the return value.
TEST(ReadLine, AtTheEndOrOnWhiteSpaceOnlyItGivesTheEmptyText) {
  for (const char* input : {"", " \t\n\n  \t"}) {
    auto stream = MemoryStream(input);
    Guarded buffer(31);
    EXPECT_EQ(ReadLine(buffer.data(), 31, stream.get()), 1);
    EXPECT_TRUE(buffer.zeroFrom(0));
    EXPECT_TRUE(buffer.guardsIntact());
    EXPECT_EQ(stream->get(), END_OF_INPUT);
  }
}

// A carriage return is ordinary text for ReadLine, both at the end of the first line and at the
// start of the second. The byte 0xff has to be stored too and must not be taken for END_OF_INPUT.
TEST(ReadLine, StoresEveryByteButTheLineFeedAndSkipsOnlyBlanksTabsAndLineFeeds) {
  auto stream = MemoryStream("Cave\r\n\rx\v\f\x01\xff end\n");
  Guarded buffer(31);
  ReadLine(buffer.data(), 31, stream.get());
  EXPECT_EQ(buffer.text(), "Cave\r");
  ReadLine(buffer.data(), 31, stream.get());
  EXPECT_EQ(buffer.text(), "\rx\v\f\x01\xff end");
}

TEST(ReadLine, TheLastLineNeedsNoLineFeed) {
  auto stream = MemoryStream("lamp");
  Guarded buffer(31);
  ReadLine(buffer.data(), 31, stream.get());
  EXPECT_EQ(buffer.text(), "lamp");
}

TEST(ReadUntil, ReadsEverythingUpToTheDelimiterLineFeedsIncluded) {
  auto stream = MemoryStream("A hall.\nExits north.~ 1 0");
  Guarded buffer(2001);
  bool found = false;
  ASSERT_EQ(ReadUntil(buffer.data(), 2001, '~', stream.get(), &found), 1);
  EXPECT_TRUE(found);
  EXPECT_EQ(buffer.text(), "A hall.\nExits north.");
  // The delimiter is consumed but not stored, so the rest starts with the blank behind it.
  EXPECT_EQ(Rest(stream.get()), " 1 0");
}

// Unlike ReadLine, this reader keeps leading white space. The second call begins right behind the
// first delimiter and returns the line feed and blank as text.
TEST(ReadUntil, SkipsNothingAndMayGiveTheEmptyText) {
  auto stream = MemoryStream("~\n rest~");
  Guarded buffer(31);
  ReadUntil(buffer.data(), 31, '~', stream.get());
  EXPECT_EQ(buffer.text(), "");
  EXPECT_TRUE(buffer.zeroFrom(0));
  ReadUntil(buffer.data(), 31, '~', stream.get());
  EXPECT_EQ(buffer.text(), "\n rest");
}

TEST(ReadUntil, StopsAtTheEndOfTheInputAndSaysTheDelimiterWasMissing) {
  auto stream = MemoryStream("no end");
  Guarded buffer(31);
  // Starts as true, so the test fails if the reader does not write the flag. The return value is 1
  // even without a delimiter, which leaves this flag as the way to tell.
  bool found = true;
  ASSERT_EQ(ReadUntil(buffer.data(), 31, '~', stream.get(), &found), 1);
  EXPECT_FALSE(found);
  EXPECT_EQ(buffer.text(), "no end");
}

// A size of 11 leaves room for 10 characters and the terminator. Cutting the text does not stop
// the search, so the delimiter is still found and consumed.
TEST(ReadUntil, ALongerTextKeepsItsStartAndDropsTheRestUpToTheDelimiter) {
  auto stream = MemoryStream(std::string(10, 'a') + "b\nc~next");
  Guarded buffer(11);
  bool found = false;
  ReadUntil(buffer.data(), 11, '~', stream.get(), &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(buffer.text(), std::string(10, 'a'));
  EXPECT_TRUE(buffer.guardsIntact());
  EXPECT_EQ(Rest(stream.get()), "next");
}

// Where char is signed, 0xff is a negative value; it must still match the byte from the stream and
// stay distinct from END_OF_INPUT.
TEST(ReadUntil, AnyByteCanBeTheDelimiter) {
  auto stream = MemoryStream("caf\xe9\xffrest");
  Guarded buffer(31);
  ReadUntil(buffer.data(), 31, '\xff', stream.get());
  EXPECT_EQ(buffer.text(), "caf\xe9");
  EXPECT_EQ(Rest(stream.get()), "rest");
}

// The buffer is checked first, then the size, then the stream, and only the first problem is
// reported. The second row has all three wrong and yields just the message about the string.
TEST(Readers, ReportRefusedArgumentsInOrderAndTouchNothing) {
  const struct {
    bool buffer;
    int maxChars;
    bool stream;
    std::string readLine;
    std::string readUntil;
  } table[] = {
      {false, 31, true, "Invalid string passed to ReadLine!\n",
       "Invalid string passed to ReadUntil!\n"},
      {false, 0, false, "Invalid string passed to ReadLine!\n",
       "Invalid string passed to ReadUntil!\n"},
      {true, 0, true, "ReadLine: MaxChars must be > 0!\n", "ReadUntil: MaxChars must be > 0!\n"},
      {true, -5, false, "ReadLine: MaxChars must be > 0!\n", "ReadUntil: MaxChars must be > 0!\n"},
      {true, 31, false, "Invalid stream passed to ReadLine!\n",
       "Invalid stream passed to ReadUntil!\n"},
  };
  for (const auto& row : table) {
    auto stream = MemoryStream("text~");
    Guarded buffer(31);
    char* const buf = row.buffer ? buffer.data() : nullptr;
    InStream* const in = row.stream ? stream.get() : nullptr;
    ConsoleCapture capture;
    EXPECT_EQ(ReadLine(buf, row.maxChars, in), 0);
    EXPECT_EQ(ReadUntil(buf, row.maxChars, '~', in), 0);
    EXPECT_EQ(capture.err(), row.readLine + row.readUntil);
    EXPECT_EQ(capture.out(), "");
    // The filler is still there, so a refused call did not even clear the buffer. The stream is
    // also complete, which shows that neither reader took a byte.
    EXPECT_EQ(buffer.text().substr(0, 3), "xxx");
    EXPECT_EQ(Rest(stream.get()), "text~");
  }
}

TEST(ClearStr, ZeroesExactlyTheGivenBytes) {
  char bytes[8];
  std::memset(bytes, 'x', sizeof bytes);
  ASSERT_EQ(ClearStr(bytes, 5), 1);
  // The explicit length is needed because the text begins with zero bytes, which would otherwise
  // end it at once.
  EXPECT_EQ(std::string(bytes, 8), std::string(5, '\0') + "xxx");
}

TEST(ClearStr, RefusesNoBufferAndSizesBelowOne) {
  char bytes[4] = {'a', 'b', 'c', 'd'};
  ConsoleCapture capture;
  EXPECT_EQ(ClearStr(nullptr, 4), 0);
  EXPECT_EQ(ClearStr(bytes, 0), 0);
  EXPECT_EQ(ClearStr(bytes, -1), 0);
  EXPECT_EQ(capture.err(),
            "Invalid string passed to ClearStr!\n"
            "Invalid string size passed to Clear Str! Size must be > 0!\n"
            "Invalid string size passed to Clear Str! Size must be > 0!\n");
  EXPECT_EQ(std::string(bytes, 4), "abcd");
}

// Carriage returns, vertical tabs and form feeds count as white space here, in contrast to
// ReadLine. The character that ends a word stays in the stream, and a failed read at the end
// empties the word.
TEST(ReadWord, SkipsAllWhiteSpaceAndLeavesTheSpaceAfterTheWord) {
  auto stream = MemoryStream(" \t\r\v\f\nlook\r\naround");
  std::string word;
  ASSERT_TRUE(ReadWord(stream.get(), &word));
  EXPECT_EQ(word, "look");
  EXPECT_EQ(stream->peek(), '\r');
  ASSERT_TRUE(ReadWord(stream.get(), &word));
  EXPECT_EQ(word, "around");
  EXPECT_FALSE(ReadWord(stream.get(), &word));
  EXPECT_EQ(word, "");
}

TEST(ReadWord, KeepsAWordWholeHoweverLong) {
  const std::string longWord(5000, 'w');
  auto stream = MemoryStream(longWord + " x");
  std::string word;
  ASSERT_TRUE(ReadWord(stream.get(), &word));
  EXPECT_EQ(word, longWord);
}

// Values too large for an int stop at its nearest limit instead of wrapping: 2147483648 becomes
// 2147483647. The smallest int is spelled as a subtraction because 2147483648 itself does not fit
// an int literal.
TEST(ReadInt, ReadsSignedDecimalsAndLeavesWhatFollows) {
  const struct {
    const char* input;
    int value;
    const char* rest;
  } table[] = {
      {"42", 42, ""},
      {"  \n\t 7 8", 7, " 8"},
      {"-13x", -13, "x"},
      {"+5", 5, ""},
      {"007", 7, ""},
      {"1~", 1, "~"},
      {"99999999999", 2147483647, ""},
      {"-99999999999", -2147483647 - 1, ""},
      {"2147483648", 2147483647, ""},
      {"-2147483648", -2147483647 - 1, ""},
  };
  for (const auto& row : table) {
    auto stream = MemoryStream(row.input);
    int value = 0;
    ASSERT_TRUE(ReadInt(stream.get(), &value)) << row.input;
    EXPECT_EQ(value, row.value) << row.input;
    EXPECT_EQ(Rest(stream.get()), row.rest) << row.input;
  }
}

// A sign counts only when a digit follows directly, so for -x the sign has to remain in the stream
// as well.
TEST(ReadInt, LeavesANonNumberUnreadAndTheValueUntouched) {
  for (const char* input : {"abc", "-x", "+", "", "  ~1", "- 1"}) {
    auto stream = MemoryStream(input);
    int value = 77;
    EXPECT_FALSE(ReadInt(stream.get(), &value)) << input;
    EXPECT_EQ(value, 77);
    std::string left = input;
    // Leading blanks are consumed even when no number follows, so they are removed from the
    // expected rest.
    left.erase(0, left.find_first_not_of(" "));
    EXPECT_EQ(Rest(stream.get()), left) << input;
  }
}

// An exponent is taken only if it has digits. For 1e+ the value is 1 and both e and + remain
// unread, so the reader has to look further than one character ahead.
TEST(ReadReal, ReadsDecimalNumbersWithOrWithoutPointOrExponent) {
  const struct {
    const char* input;
    double value;
    const char* rest;
  } table[] = {
      {"0.8", 0.8, ""}, {" 1 ", 1.0, " "}, {"2.5e1", 25.0, ""}, {"-.5", -0.5, ""},
      {"3.", 3.0, ""},  {"1e", 1.0, "e"},  {"1e+", 1.0, "e+"},  {"4E-1x", 0.4, "x"},
  };
  for (const auto& row : table) {
    auto stream = MemoryStream(row.input);
    double value = 0;
    ASSERT_TRUE(ReadReal(stream.get(), &value)) << row.input;
    EXPECT_DOUBLE_EQ(value, row.value) << row.input;
    EXPECT_EQ(Rest(stream.get()), row.rest) << row.input;
  }
  // A lone point or sign has no digits and is no number; the value and the stream both stay as
  // they were.
  for (const char* input : {".", "-", "x1", ""}) {
    auto stream = MemoryStream(input);
    double value = 9;
    EXPECT_FALSE(ReadReal(stream.get(), &value)) << input;
    EXPECT_EQ(value, 9);
    EXPECT_EQ(Rest(stream.get()), input);
  }
}

TEST(ReportDataProblem, NamesFileAndLineOnStandardError) {
  ConsoleCapture capture;
  ReportDataProblem("rooms1.dat", 12, "expected the lock flag");
  EXPECT_EQ(capture.err(), "rooms1.dat:12: expected the lock flag\n");
  EXPECT_EQ(capture.out(), "");
}

}  // namespace
