#include "sys/journal.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "sys/platform.h"
#include "sys/rng.h"

namespace fs = std::filesystem;

namespace journal {

namespace {

constexpr std::string_view kMagic = "duskmire-journal ";
constexpr std::string_view kRandom = "random ";
constexpr std::string_view kWorld = "world ";
constexpr std::string_view kTurn = "turn ";
constexpr std::size_t kHashDigits = 16;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// A decimal number, or none when it would pass `limit`.
std::optional<std::size_t> numberUpTo(std::string_view digits, std::size_t limit) {
  std::size_t value = 0;
  for (const char c : digits) {
    const auto digit = static_cast<std::size_t>(c - '0');
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

bool isHash(std::string_view text) {
  return text.size() == kHashDigits && std::all_of(text.begin(), text.end(), [](char c) {
           return isDigit(c) || (c >= 'a' && c <= 'f');
         });
}

// A random source's name: printable, without blanks.
bool isName(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c <= '~'; });
}

// Walks the journal's bytes line by line, counting lines from 1.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool atEnd() const { return pos_ == bytes_.size(); }
  int line() const { return line_; }
  std::size_t offset() const { return pos_; }
  std::size_t left() const { return bytes_.size() - pos_; }

  // The next line without its line feed; none when no line feed ends it.
  std::optional<std::string_view> nextLine() {
    const std::size_t end = bytes_.find('\n', pos_);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view text = bytes_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++line_;
    return text;
  }
  std::string_view rest() const { return bytes_.substr(pos_); }

  // The next `size` bytes, which the caller knows are there.
  std::string_view take(std::size_t size) {
    const std::string_view text = bytes_.substr(pos_, size);
    pos_ += size;
    line_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return text;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

using Fault = ReadResult::Fault;

// Where a damaged journal goes wrong.
struct Where {
  int line;
  std::size_t offset;
  Fault fault;
};

ReadResult damaged(ReadResult& result, Where at, std::string problem) {
  result.status = ReadResult::Status::Damaged;
  result.line = at.line;
  result.offset = at.offset;
  result.fault = at.fault;
  result.problem = std::move(problem);
  return result;
}

// The fault of a line of the header, or of a turn's line, that is not as the
// format has it: read, or running to the end of the bytes (`line` is none).
Fault lineFault(const std::optional<std::string_view>& line) {
  return line ? Fault::NotAsExpected : Fault::NoLineEnd;
}

// The three header lines; none when they are as they should be.
std::optional<ReadResult> readHeader(Reader& reader, ReadResult& result) {
  const std::optional<std::string_view> first = reader.nextLine();
  if (!first || !first->starts_with(kMagic) || !allDigits(first->substr(kMagic.size()))) {
    return damaged(result, {1, 0, lineFault(first)},
                   "not a duskmire journal (the first line is not 'duskmire-journal " +
                       std::to_string(kVersion) + "')");
  }
  const auto version = numberUpTo(first->substr(kMagic.size()), 1000000);
  if (!version || *version > static_cast<std::size_t>(kVersion)) {
    result.status = ReadResult::Status::Newer;
    result.version = version ? static_cast<int>(*version) : 1000000;
    return result;
  }
  if (*version < 1) {
    return damaged(result, {1, 0, Fault::NotAsExpected}, "no such version of the journal: 0");
  }
  const std::size_t randomAt = reader.offset();
  const std::optional<std::string_view> random = reader.nextLine();
  if (!random || !random->starts_with(kRandom) || !isName(random->substr(kRandom.size()))) {
    return damaged(result, {2, randomAt, lineFault(random)},
                   "expected 'random' and the random source's name");
  }
  const std::size_t worldAt = reader.offset();
  const std::optional<std::string_view> world = reader.nextLine();
  if (!world || !world->starts_with(kWorld) || !isHash(world->substr(kWorld.size()))) {
    return damaged(result, {3, worldAt, lineFault(world)},
                   "expected 'world' and 16 hexadecimal digits");
  }
  result.journal.random = random->substr(kRandom.size());
  result.journal.world = world->substr(kWorld.size());
  return std::nullopt;
}

// A last line without its line feed that a turn line could have started
// with: the writing stopped inside it.
bool startsATurnLine(std::string_view text) {
  if (text.size() <= kTurn.size()) return kTurn.starts_with(text);
  return text.starts_with(kTurn) && allDigits(text.substr(kTurn.size()));
}

ReadResult cut(ReadResult& result, int line) {
  result.status = ReadResult::Status::Cut;
  result.line = line;
  return result;
}

}  // namespace

std::string_view RandomSource() { return rngName(); }

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash) {
  constexpr std::uint64_t kPrime = 0x100000001b3ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kPrime;
  }
  return hash;
}

std::string Hex(std::uint64_t value) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text(kHashDigits, '0');
  for (auto digit = text.rbegin(); digit != text.rend(); ++digit, value >>= 4) {
    *digit = kDigits[value & 0xf];
  }
  return text;
}

std::optional<std::string> FileBytes(const std::string& path) {
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"),
                                                                &std::fclose);
  std::error_code error;
  if (!file || !fs::is_regular_file(path, error)) return std::nullopt;
  std::string bytes;
  char chunk[1 << 14];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
    bytes.append(chunk, n);
  }
  return bytes;
}

std::string WorldHash(const std::string& dir, std::span<const char* const> names) {
  std::uint64_t hash = kFnvBasis;
  for (const char* name : names) {
    hash = Fnv1a(std::string(name) + "\n", hash);
    const std::optional<std::string> bytes = FileBytes((fs::path(dir) / name).string());
    if (!bytes) {
      hash = Fnv1a("-\n", hash);
      continue;
    }
    hash = Fnv1a(std::to_string(bytes->size()) + "\n", hash);
    hash = Fnv1a(*bytes, hash);
  }
  return Hex(hash);
}

std::string LockFile(const std::string& file) { return file + ".lock"; }

std::string Header(std::string_view random, std::string_view world) {
  return std::string(kMagic) + std::to_string(kVersion) + "\n" + std::string(kRandom) +
         std::string(random) + "\n" + std::string(kWorld) + std::string(world) + "\n";
}

std::string Turn(std::string_view bytes) {
  return std::string(kTurn) + std::to_string(bytes.size()) + "\n" + std::string(bytes) + "\n";
}

ReadResult Read(std::string_view bytes) {
  ReadResult result;
  Reader reader(bytes);
  if (auto refused = readHeader(reader, result)) return *refused;
  while (!reader.atEnd()) {
    const int at = reader.line();
    const std::size_t offset = reader.offset();
    const std::string number = std::to_string(result.journal.turns.size() + 1);
    const std::optional<std::string_view> line = reader.nextLine();
    if (!line && startsATurnLine(reader.rest())) return cut(result, at);
    if (!line || !line->starts_with(kTurn) || !allDigits(line->substr(kTurn.size()))) {
      return damaged(result, {at, offset, lineFault(line)},
                     "expected 'turn' and the length of turn " + number);
    }
    // The bytes and the line feed after them must both be there.
    const auto size = numberUpTo(line->substr(kTurn.size()), reader.left());
    if (!size || *size >= reader.left()) return cut(result, at);
    if (*size == 0) {
      return damaged(result, {at, offset, Fault::EmptyTurn}, "turn " + number + " holds no bytes");
    }
    const std::string_view turn = reader.take(*size);
    const Where end = {reader.line(), reader.offset(), Fault::NotEnded};
    if (reader.take(1) != "\n") {
      return damaged(result, end,
                     "turn " + number + " does not end with a line feed after its " +
                         std::to_string(*size) + " bytes");
    }
    result.journal.turns.emplace_back(turn);
  }
  result.status = ReadResult::Status::Whole;
  return result;
}

bool Writer::send(std::FILE* file, std::string_view bytes) {
  const bool sent = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                    std::fflush(file) == 0 && (!sync_ || platform::syncToDisk(file));
  if (!sent) error_ = std::generic_category().message(errno);
  return sent;
}

bool Writer::Replace(const std::string& file, std::string_view header,
                     std::span<const std::string> turns) {
  file_.reset();
  const std::string scratch = file + ".new";
  bool written = false;
  {
    std::unique_ptr<std::FILE, Closer> out(std::fopen(scratch.c_str(), "wb"));
    if (!out) {
      error_ = std::generic_category().message(errno);
      return false;
    }
    std::string text(header);
    for (const std::string& turn : turns) text += Turn(turn);
    written = send(out.get(), text);
  }
  std::error_code error;
  if (written) fs::rename(scratch, file, error);
  if (!written || error) {
    if (error) error_ = error.message();
    fs::remove(scratch, error);
    return false;
  }
  return Append(file);
}

bool Writer::Append(const std::string& file) {
  file_.reset(std::fopen(file.c_str(), "ab"));
  if (!file_) error_ = std::generic_category().message(errno);
  return file_ != nullptr;
}

bool Writer::Add(std::string_view turn) { return file_ && send(file_.get(), Turn(turn)); }

}  // namespace journal
