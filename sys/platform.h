// The operating system under the console: the one place where the Linux and
// the Windows builds differ (the web page's build has its own, in
// platform_web.cpp). Data files and standard output need nothing here: both go
// through the C runtime's text mode, which on Windows drops the carriage
// return before a line feed on reading and writes one before every line feed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// True when reading standard input now would not block (bytes or its end are
// waiting); false when it would, or when that cannot be told cheaply.
bool stdinReady();

// Reads up to `size` bytes of standard input as a console program does (text
// mode on Windows). Returns how many; 0 means the input has ended (a read
// error counts as the end).
std::size_t readStdin(char* buf, std::size_t size);

// The full path of the running program's file, or "" when it cannot be told.
std::string executablePath();

// True when standard output is a terminal (a console window on Windows).
bool stdoutIsTerminal();
// True when standard error shows on the same terminal as standard output.
bool stderrSharesStdoutTerminal();
// True when standard input is typed at a terminal, which echoes it.
bool stdinIsTerminal();

// How many columns of text a row of standard output's terminal holds, asked
// afresh at every call since the window can be resized; 0 when that cannot be
// told. On Windows one less than the window's width: the console moves to the
// next row as soon as the last column is written, and a line feed there would
// leave an empty row.
std::size_t terminalColumns();

// The folder where the player's games are kept between sessions: on Linux
// $XDG_STATE_HOME/duskmire (when it is an absolute path), else
// ~/.local/state/duskmire; on Windows %LOCALAPPDATA%\duskmire. "" when the
// environment names no such place.
std::string stateFolder();

// Sends what `file` has written on to the disk itself, so that a power cut
// does not lose it; false when that fails.
bool syncToDisk(std::FILE* file);

// A lock file that one process at a time holds, for a game kept in a journal
// beside it: made at `path` when missing, and removed when its holder lets it
// go. The system lets go of it when the process ends, however it ends, so a
// game killed or a power cut leaves nothing locked for good (at most a file
// that the next game takes over).
class FileLock {
 public:
  enum class State {
    Taken,      // this process holds it until the lock is destroyed
    Elsewhere,  // another process holds it
    Unknown,    // it could not be made (no such folder, no right to write there)
  };
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }

 private:
  std::string path_;
  std::intptr_t handle_ = -1;  // the open file while Taken: a descriptor, or a Windows HANDLE
  State state_ = State::Unknown;
};

// At the end of a game in a console window opened for it alone (on Windows, by
// a double-click: the console counts no process but the game), which would
// close at once on the game's last words: shows `prompt` and waits for Enter.
// Nothing when the game was started from a Command Prompt, when standard input
// or output is not the console, nor on other systems.
void holdWindowOpen(std::string_view prompt);

// What the web page learns from the game beside its three streams, to lay out
// and keep the game itself, as a terminal and a journal file would; nothing
// on other systems.
//
// A piece of the game's text (console::say, not a drawing) has been written to
// standard output, its first byte the `offset`-th of all written there: the
// page joins the line ends of its JoinableParagraphs (sys/wrap.h) as the
// terminal does.
void textWritten(std::size_t offset, std::string_view text);
// A turn has read `bytes` of standard input: one turn of the journal
// (DuskKeeper::turnEnded).
void turnEnded(std::string_view bytes);
// The game is over: `how` is "won", "dead" or "quit".
void gameEnded(std::string_view how);
// True when something hears of gameLost: the web page, which tells its player
// a game can no longer be won even though it is no terminal.
bool hearsGameLost();
// The game can no longer be won since its `command`-th command (counted from
// 1 over the whole kept game), which left `why` ("no key for the Vault
// (30, 31)").
void gameLost(std::string_view why, std::size_t command);

}  // namespace platform
