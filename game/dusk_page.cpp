// What the web page calls in the game's own code (the WebAssembly build alone;
// web/page/journal.js): a kept game's journal read and written, and a world's
// files hashed, by the code that keeps the console game (sys/journal.h,
// docs/journal.md). An answer that is not a number lasts until the next call.
#include <emscripten/em_macros.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/dusk_keep.h"
#include "sys/journal.h"
#include "sys/rng.h"

namespace {

// The last answer: text, or the table of a journal read, whose strings are
// those of `lastRead`.
std::string lastText;
journal::ReadResult lastRead;
std::vector<std::uint32_t> lastTable;

std::uint32_t number(std::size_t value) { return static_cast<std::uint32_t>(value); }

void addString(std::vector<std::uint32_t>& table, const std::string& text) {
  table.push_back(number(reinterpret_cast<std::uintptr_t>(text.data())));
  table.push_back(number(text.size()));
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int dusk_page_journal_version() { return journal::kVersion; }

// The names of the random numbers the game can draw, the one a new game
// draws first, each followed by a line feed, ended by a NUL.
EMSCRIPTEN_KEEPALIVE const char* dusk_page_random_sources() {
  lastText.clear();
  for (const std::string_view name : rngNames()) (lastText += name) += '\n';
  return lastText.c_str();
}

// Has this instance's game draw the random numbers named `name` (one of
// dusk_page_random_sources()); 0 when it cannot. Called before its game
// starts: a game kept with the page's old numbers plays on with them.
EMSCRIPTEN_KEEPALIVE int dusk_page_use_random(const char* name) { return rngUse(name) ? 1 : 0; }

// The journal's hash of the world's files in the folder `dir`, ended by a NUL.
EMSCRIPTEN_KEEPALIVE const char* dusk_page_world_hash(const char* dir) {
  lastText = dusk_worldHash(dir);
  return lastText.c_str();
}

// The journal of a game that drew the random numbers `random` on the world
// `world` (its hash) and played `count` turns, laid end to end in `bytes`, the i-th `lengths[i]`
// bytes long: its bytes, dusk_page_size() of them.
EMSCRIPTEN_KEEPALIVE const char* dusk_page_write_journal(const char* random, const char* world,
                                                         const char* bytes,
                                                         const std::uint32_t* lengths,
                                                         std::uint32_t count) {
  lastText = journal::Header(random, world);
  for (std::uint32_t i = 0; i < count; ++i) {
    lastText += journal::Turn(std::string_view(bytes, lengths[i]));
    bytes += lengths[i];
  }
  return lastText.data();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t dusk_page_size() { return number(lastText.size()); }

// Reads the journal in the `size` bytes at `bytes`. Gives a table of numbers:
// the status (journal::ReadResult::Status, from 0), the version found (of a
// newer journal), the fault (ReadResult::Fault, from 0), its byte and its line
// (of a damaged one), the random source's name and the world's hash, each as
// the address and the length of its bytes, the number of whole turns, and the
// address and the length of each.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* dusk_page_read_journal(const char* bytes,
                                                                 std::uint32_t size) {
  lastRead = journal::Read(std::string_view(bytes, size));
  const journal::Journal& read = lastRead.journal;
  lastTable = {number(static_cast<std::size_t>(lastRead.status)),
               number(static_cast<std::size_t>(lastRead.version)),
               number(static_cast<std::size_t>(lastRead.fault)), number(lastRead.offset),
               number(static_cast<std::size_t>(lastRead.line))};
  addString(lastTable, read.random);
  addString(lastTable, read.world);
  lastTable.push_back(number(read.turns.size()));
  for (const std::string& turn : read.turns) addString(lastTable, turn);
  return lastTable.data();
}

}  // extern "C"
