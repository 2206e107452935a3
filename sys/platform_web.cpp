// Standard input in a web page (the build for WebAssembly; platform.cpp is the
// Linux and Windows one). The page collects what the player types, a whole line
// with its line end at a time as a terminal sends it, and hands the bytes over
// here. A read with nothing waiting suspends the game until the page has some
// (Asyncify unwinds the WebAssembly stack and rewinds it later), so every
// reader above keeps blocking as it does on a console.
#include <algorithm>
#include <string>

#include "sys/platform.h"

// Both live in the page's script (web/input_library.js).
extern "C" {
// 1 when bytes or the end of input are waiting, else 0.
int dusk_input_ready();
// Waits for input, stores up to `size` bytes in `buf` and returns how many;
// 0 at the end of input.
int dusk_input_read(char* buf, int size);
}

namespace platform {

bool stdinReady() { return dusk_input_ready() != 0; }

std::size_t readStdin(char* buf, std::size_t size) {
  constexpr std::size_t kMaxRead = 1 << 20;
  const int n = dusk_input_read(buf, static_cast<int>(std::min(size, kMaxRead)));
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// The page's game is installed nowhere: it plays the world in the folder it
// starts in, where the page puts one.
std::string executablePath() { return ""; }

// The page is no terminal: it gets the game's text byte for byte and wraps
// it to the window itself, and it shows what is typed on its own.
bool stdoutIsTerminal() { return false; }
bool stderrSharesStdoutTerminal() { return false; }
bool stdinIsTerminal() { return false; }
std::size_t terminalColumns() { return 0; }

// The page keeps its games in the browser's storage, not in files.
std::string stateFolder() { return ""; }
bool syncToDisk(std::FILE* /*file*/) { return true; }

// The page stays open after the game, with its last words on it.
void holdWindowOpen(std::string_view /*prompt*/) {}

}  // namespace platform
