// The journal of a game: the bytes each turn read from standard input, kept
// so that a fresh game on the same world can be played to where it was
// (docs/journal.md gives the format). This module reads and writes the format
// and hashes a world's files; when to keep one is the game's business.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace journal {

// The version of the format this game reads and writes.
inline constexpr int kVersion = 1;

// Which random numbers the game draws now (rngName, sys/rng.h).
std::string_view RandomSource();

// 64-bit FNV-1a of `bytes`, going on from `hash`.
inline constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ULL;
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = kFnvBasis);
// A hash as 16 lower-case hexadecimal digits.
std::string Hex(std::uint64_t hash);

// The world's hash as a journal writes it, 16 lower-case hexadecimal digits:
// of each named file in `dir` ("" is the current folder), in order, its name,
// then its size and bytes, or "-" when it is missing or cannot be read.
std::string WorldHash(const std::string& dir, std::span<const char* const> names);

// The bytes of the file `path`, read in binary; none when it is no file or
// cannot be opened.
std::optional<std::string> FileBytes(const std::string& path);

// The lock file beside the journal `file` that the game playing on it holds
// (platform::FileLock): not the journal itself, which a new game replaces by
// a rename, taking a lock on it along with the old file.
std::string LockFile(const std::string& file);

// The journal's text before its first turn.
std::string Header(std::string_view random, std::string_view world);
// One turn as the journal holds it.
std::string Turn(std::string_view bytes);

struct Journal {
  std::string random;  // the random source's name
  std::string world;   // the world's hash
  std::vector<std::string> turns;
};

struct ReadResult {
  enum class Status {
    Whole,    // every turn is whole
    Cut,      // the last turn runs past the end: `journal` holds the whole ones
    Newer,    // a later version of the format: nothing else is read
    Damaged,  // `problem` says what, at `line`
  };
  // What is wrong with a damaged journal.
  enum class Fault {
    None,
    NoLineEnd,      // a line of the header, or a turn's line, runs to the end of the bytes
    NotAsExpected,  // a line of the header, or a turn's line, is not what the format has there
    EmptyTurn,      // a turn of no bytes
    NotEnded,       // a turn's bytes are not followed by a line feed
  };
  Status status = Status::Damaged;
  Journal journal;
  // Cut: the line where the cut turn starts; Damaged: the line at fault.
  int line = 0;
  std::string problem;
  int version = 0;  // Newer: the version found
  // Damaged: the byte at fault, counting from 0: where the line at fault
  // starts, or the byte that should have been the line feed after a turn.
  Fault fault = Fault::None;
  std::size_t offset = 0;
};

// Reads a journal from its bytes. Never throws on bad bytes; a turn's length
// is trusted only as far as the bytes go.
ReadResult Read(std::string_view bytes);

// Writes one journal file, a turn at a time, each sent on to the system at
// once (and to the disk with `sync`), so that a killed game loses at most
// the turn being played. Binary, so line ends stay as read on every system.
class Writer {
 public:
  explicit Writer(bool sync) : sync_(sync) {}

  // Writes `file` anew with `header` and `turns`, into a scratch file beside it
  // first that then takes its place: a failure leaves `file` as it was. The
  // turns added afterwards go to its end.
  bool Replace(const std::string& file, std::string_view header,
               std::span<const std::string> turns);
  // Opens `file` to add turns at its end.
  bool Append(const std::string& file);
  // Adds one turn.
  bool Add(std::string_view turn);
  // Why the last call failed.
  const std::string& error() const { return error_; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  bool send(std::FILE* file, std::string_view bytes);

  bool sync_;
  std::unique_ptr<std::FILE, Closer> file_;
  std::string error_;
};

}  // namespace journal
