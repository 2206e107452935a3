// The game's three standard streams.
//
// Standard output is buffered. It is flushed right before the game would block
// waiting for standard input (so a prompt without a line end is visible while
// the player types) and right before anything goes to standard error (so the
// two streams interleave in order on a terminal). Input bytes that are already
// waiting are read without a flush.
//
// When standard output is a terminal, the text is wrapped to the window's
// width at word boundaries and paragraphs wider than the window are reflowed
// (sys/wrap.h), drawings excepted; standard error, when it shows on the
// same terminal, is wrapped along with it. Then every read of standard input
// flushes first. Output that is not a terminal passes byte for byte.
//
// InStream is also the stream type of the data files, so the line and field
// readers work the same on a file and on the keyboard. Tests swap the console
// for memory with ConsoleCapture.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int END_OF_INPUT = -1;

// Where an InStream gets its bytes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Stores up to `size` bytes in `buf` and returns how many; 0 means the input
  // has ended (a read error counts as the end).
  virtual std::size_t read(char* buf, std::size_t size) = 0;
};

// A byte stream with any amount of push-back. Once the source has ended the
// stream stays at its end; it never asks the source again.
class InStream {
 public:
  explicit InStream(std::unique_ptr<ByteSource> source);

  // The next byte as 0..255, or END_OF_INPUT.
  int get();
  // Puts a byte back in front of the stream; END_OF_INPUT is ignored.
  void unget(int c);
  // The next byte without consuming it.
  int peek();
  // The line the next byte stands on, counting from 1.
  int line() const { return line_; }
  // True when `line` has been read to its end and ended in a carriage return
  // before its line feed (a file saved with Windows line ends).
  bool endedInCarriageReturn(int line) const;
  // True once the source has ended: a read has met the end of the input.
  bool ended() const { return ended_; }
  // While `tap` is set, every byte that get() takes from the source is added
  // to it; the bytes put back and read again are not. That is what a game has
  // read of its input, as the journal keeps it.
  void setTap(std::string* tap) { tap_ = tap; }

 private:
  int next();

  std::unique_ptr<ByteSource> source_;
  std::string buffer_;
  std::size_t pos_ = 0;
  std::string pushback_;  // read from the back
  bool ended_ = false;
  int line_ = 1;
  int last_ = END_OF_INPUT;               // the byte get() gave before, when known
  std::vector<int> carriageReturnLines_;  // ascending
  std::string* tap_ = nullptr;
};

// A data file opened for reading in text mode; owns the C stream.
std::unique_ptr<InStream> OpenDataFile(const char* name);
// A stream over bytes held in memory.
std::unique_ptr<InStream> MemoryStream(std::string bytes);

class OutStream {
 public:
  virtual ~OutStream() = default;
  virtual void write(std::string_view text) = 0;
  // Text laid out by hand, such as a drawing: never rearranged to fit a screen.
  virtual void writeAsIs(std::string_view text) { write(text); }
  virtual void flush() {}
};

namespace console {

InStream& in();
OutStream& out();
OutStream& err();

// Game text on standard output.
inline void say(std::string_view text) { out().write(text); }
// A drawing on standard output (the map), printed as it is even at a terminal
// narrower than its rows: wrapped or joined it would fall apart.
inline void draw(std::string_view drawing) { out().writeAsIs(drawing); }
// An internal error report on standard error.
inline void complain(std::string_view text) { err().write(text); }

// True when, at a terminal, the game has written text since it last read the
// player's input (or ever, if it read none): words the player may not have
// seen before the game ends.
bool lastWordsUnread();

// Writes out whatever standard output still holds and, at a terminal, ends a
// row left unfinished so the shell's prompt starts on a fresh one; called at exit.
void flushAll();

}  // namespace console

// Swaps the console for memory streams while it lives (unit tests, fuzzing).
class ConsoleCapture {
 public:
  explicit ConsoleCapture(std::string input = "");
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  const std::string& out() const;
  const std::string& err() const;
  // Forgets what has been captured so far.
  void clear();

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};
