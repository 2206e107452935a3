// Standard input in a web page (the build for WebAssembly; platform.cpp is the
// Linux and Windows one). The page collects what the player types, a whole line
// with its line end at a time as a terminal sends it, and hands the bytes over
// here. A read with nothing waiting suspends the game until the page has some
// (Asyncify unwinds the WebAssembly stack and rewinds it later), so every
// reader above keeps blocking as it does on a console.
//
// The page also lays out the game's text and keeps the game itself: it learns
// from the game which line ends a terminal would join, each turn as the
// journal keeps it, how the game ended, and the command that lost it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sys/platform.h"
#include "sys/wrap.h"

// All live in the page's script (web/input_library.js).
extern "C" {
// 1 when bytes or the end of input are waiting, else 0.
int dusk_input_ready();
// Waits for input, stores up to `size` bytes in `buf` and returns how many;
// 0 at the end of input.
int dusk_input_read(char* buf, int size);
// A paragraph of standard output from byte `begin` to byte `end` whose widest
// line takes `widest` columns, with `count` soft line ends: `softEnds` holds
// the first and the after-last byte of each, one after the other.
void dusk_page_paragraph(std::uint32_t begin, std::uint32_t end, std::uint32_t widest,
                         const std::uint32_t* softEnds, std::uint32_t count);
void dusk_page_turn_ended(const char* bytes, std::uint32_t size);
void dusk_page_game_ended(const char* how, std::uint32_t size);
void dusk_page_game_lost(const char* why, std::uint32_t size, std::uint32_t command);
}

namespace platform {

namespace {

// The page is no terminal, except for a game given DUSKMIRE_WRAP in its
// environment, which the page never gives: it writes what a terminal that
// many columns wide shows, typed at and echoing, so the browser tests can
// hold the page's lines to the terminal's.
bool asATerminal() { return std::getenv("DUSKMIRE_WRAP") != nullptr; }

}  // namespace

bool stdinReady() { return dusk_input_ready() != 0; }

std::size_t readStdin(char* buf, std::size_t size) {
  constexpr std::size_t kMaxRead = 1 << 20;
  const int n = dusk_input_read(buf, static_cast<int>(std::min(size, kMaxRead)));
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// The page's game is installed nowhere: it plays the world in the folder it
// starts in, where the page puts one.
std::string executablePath() { return ""; }

// The page gets the game's text byte for byte and wraps it to the window
// itself, and it shows what is typed on its own.
bool stdoutIsTerminal() { return asATerminal(); }
bool stderrSharesStdoutTerminal() { return asATerminal(); }
bool stdinIsTerminal() { return asATerminal(); }
std::size_t terminalColumns() { return 0; }

// The page keeps its games in the browser's storage, not in files.
std::string stateFolder() { return ""; }
bool syncToDisk(std::FILE* /*file*/) { return true; }
// One page's game is the only process of its files; the page itself keeps
// two tabs from playing one kept game (web/page/keeping.js).
FileLock::FileLock(const std::string& path) : path_(path), state_(State::Taken) {}
FileLock::~FileLock() = default;

// The page stays open after the game, with its last words on it.
void holdWindowOpen(std::string_view /*prompt*/) {}

void textWritten(std::size_t offset, std::string_view text) {
  const auto at = [offset](std::size_t byte) { return static_cast<std::uint32_t>(offset + byte); };
  std::vector<std::uint32_t> softEnds;
  for (const JoinableParagraph& paragraph : JoinableParagraphs(text)) {
    softEnds.clear();
    for (const JoinableParagraph::Span& soft : paragraph.softEnds) {
      softEnds.push_back(at(soft.begin));
      softEnds.push_back(at(soft.end));
    }
    dusk_page_paragraph(at(paragraph.lines.begin), at(paragraph.lines.end),
                        static_cast<std::uint32_t>(paragraph.widest), softEnds.data(),
                        static_cast<std::uint32_t>(paragraph.softEnds.size()));
  }
}

void turnEnded(std::string_view bytes) {
  dusk_page_turn_ended(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void gameEnded(std::string_view how) {
  dusk_page_game_ended(how.data(), static_cast<std::uint32_t>(how.size()));
}

// The page tells its player itself, in its log (unless its player turned
// that off, which the page decides for itself).
bool hearsGameLost() { return true; }

void gameLost(std::string_view why, std::size_t command) {
  dusk_page_game_lost(why.data(), static_cast<std::uint32_t>(why.size()),
                      static_cast<std::uint32_t>(command));
}

}  // namespace platform
