#include "sys/readers.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "sys/console.h"

namespace {

// Checks a reader's arguments in the order buffer, size, stream.
bool refused(const char* buffer, int maxChars, const InStream* stream, const char* name) {
  const std::string reader(name);
  if (buffer == nullptr) {
    console::complain("Invalid string passed to " + reader + "!\n");
    return true;
  }
  if (maxChars <= 0) {
    console::complain(reader + ": MaxChars must be > 0!\n");
    return true;
  }
  if (stream == nullptr) {
    console::complain("Invalid stream passed to " + reader + "!\n");
    return true;
  }
  return false;
}

struct Stored {
  bool ended;    // `end` was met (not the end of the input)
  bool dropped;  // the text did not fit and its tail was dropped
};

// Stores bytes until `end` or the end of the input; past the buffer's room
// the bytes are read and dropped.
Stored storeUntil(char* buffer, int maxChars, int first, int end, InStream* stream) {
  int stored = 0;
  bool dropped = false;
  int c = first;
  for (; c != end && c != END_OF_INPUT; c = stream->get()) {
    if (stored < maxChars - 1) {
      buffer[stored++] = static_cast<char>(c);
    } else {
      dropped = true;
    }
  }
  std::memset(buffer + stored, 0, static_cast<std::size_t>(maxChars - stored));
  return Stored{c == end, dropped};
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Appends the digits that follow in the stream; gives how many.
std::size_t appendDigits(InStream* stream, std::string* text) {
  std::size_t count = 0;
  for (; isDigit(stream->peek()); ++count) *text += static_cast<char>(stream->get());
  return count;
}

// Puts the last `count` bytes of `text` back into the stream.
void giveBack(InStream* stream, std::string* text, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    stream->unget(static_cast<unsigned char>(text->back()));
    text->pop_back();
  }
}

}  // namespace

int ReadLine(char* buffer, int MaxChars, InStream* stream, bool* cut) {
  if (refused(buffer, MaxChars, stream, "ReadLine")) return 0;
  int c = stream->get();
  while (c == ' ' || c == '\t' || c == '\n') c = stream->get();
  const Stored result = storeUntil(buffer, MaxChars, c, '\n', stream);
  if (cut != nullptr) *cut = result.dropped;
  return 1;
}

int ReadUntil(char* buffer, int MaxChars, char delimiter, InStream* stream, bool* found,
              bool* cut) {
  if (refused(buffer, MaxChars, stream, "ReadUntil")) return 0;
  const Stored result =
      storeUntil(buffer, MaxChars, stream->get(), static_cast<unsigned char>(delimiter), stream);
  if (found != nullptr) *found = result.ended;
  if (cut != nullptr) *cut = result.dropped;
  return 1;
}

int ClearStr(char* buffer, int size) {
  if (buffer == nullptr) {
    console::complain("Invalid string passed to ClearStr!\n");
    return 0;
  }
  if (size <= 0) {
    console::complain("Invalid string size passed to Clear Str! Size must be > 0!\n");
    return 0;
  }
  std::memset(buffer, 0, static_cast<std::size_t>(size));
  return 1;
}

bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int SkipSpace(InStream* stream) {
  int c = stream->get();
  while (IsSpace(c)) c = stream->get();
  stream->unget(c);
  return c;
}

bool ReadInt(InStream* stream, int* value) {
  const int first = SkipSpace(stream);
  bool negative = false;
  if (first == '+' || first == '-') {
    stream->get();
    negative = first == '-';
    if (!isDigit(stream->peek())) {
      stream->unget(first);
      return false;
    }
  } else if (!isDigit(first)) {
    return false;
  }
  constexpr long long kMax = std::numeric_limits<int>::max();
  constexpr long long kMin = std::numeric_limits<int>::min();
  long long number = 0;
  int c = stream->get();
  for (; isDigit(c); c = stream->get()) {
    if (number <= kMax + 1) number = number * 10 + (c - '0');
  }
  stream->unget(c);
  if (negative) number = -number;
  *value = static_cast<int>(number > kMax ? kMax : (number < kMin ? kMin : number));
  return true;
}

bool ReadReal(InStream* stream, double* value) {
  std::string text;
  const int first = SkipSpace(stream);
  if (first == '+' || first == '-') text += static_cast<char>(stream->get());
  std::size_t digits = appendDigits(stream, &text);
  if (stream->peek() == '.') {
    text += static_cast<char>(stream->get());
    digits += appendDigits(stream, &text);
  }
  if (digits == 0) {
    giveBack(stream, &text, text.size());
    return false;
  }
  if (stream->peek() == 'e' || stream->peek() == 'E') {
    const std::size_t mark = text.size();
    text += static_cast<char>(stream->get());
    if (stream->peek() == '+' || stream->peek() == '-') text += static_cast<char>(stream->get());
    if (appendDigits(stream, &text) == 0) giveBack(stream, &text, text.size() - mark);
  }
  *value = std::strtod(text.c_str(), nullptr);
  return true;
}

bool ReadWord(InStream* stream, std::string* word) {
  word->clear();
  int c = SkipSpace(stream);
  if (c == END_OF_INPUT) return false;
  for (c = stream->get(); c != END_OF_INPUT && !IsSpace(c); c = stream->get()) {
    *word += static_cast<char>(c);
  }
  stream->unget(c);
  return true;
}
