// The game played at a terminal: the real executable runs on a pseudo-terminal
// and the test types at it as a player would, keys and all.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "run_game.h"
#include "scratch_folder.h"

namespace tty {

namespace fs = std::filesystem;

// How long to wait for something the game should do at once. Only a bound on
// a broken game, no measure of speed.
constexpr auto kPatience = std::chrono::seconds(10);

constexpr std::string_view kEnter = "\r";
constexpr std::string_view kPrompt = "||Enter command >> ";
// The game's own prompt, after its line end; the line editor may draw it
// again in place after a carriage return alone.
constexpr std::string_view kGamePrompt = "\r\n||Enter command >> ";

// The smallest world: one room, the Reed Hut, and the other three files empty.
inline WorldFiles ReedHut() {
  return {"24 24\nReed Hut\n~A hut of woven reeds.\n~\n0 0 0 0\n0\n", "", "", ""};
}

struct TerminalSetup {
  unsigned short columns = 80;
  // Environment variables set for the game (name, value).
  std::vector<std::pair<std::string, std::string>> environment;
  // Standard input is a pipe that the test writes to instead of the terminal,
  // as when commands are piped in: the game then edits no lines, and the
  // terminal echoes nothing.
  bool inputThroughPipe = false;
  // The game's command-line arguments.
  std::vector<std::string> arguments;
};

// The game running on a pseudo-terminal 24 rows high, started in `folder`.
class Terminal {
 public:
  explicit Terminal(const fs::path& folder, const TerminalSetup& setup = {}) {
    int input[2] = {-1, -1};
    if (setup.inputThroughPipe && ::pipe(input) != 0) throw std::runtime_error("no pipe");
    winsize size{};
    size.ws_row = 24;
    size.ws_col = setup.columns;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      if (setup.inputThroughPipe) {
        ::dup2(input[0], STDIN_FILENO);
        ::close(input[0]);
        ::close(input[1]);
      }
      // The player's own settings must not change the keys, and the games
      // kept at a terminal stay in the scratch folder.
      ::setenv("HOME", folder.c_str(), 1);
      ::unsetenv("XDG_STATE_HOME");
      ::unsetenv("EDITRC");
      ::unsetenv("DUSKMIRE_WRAP");
      ::setenv("TERM", "xterm", 1);
      for (const auto& [name, value] : setup.environment) ::setenv(name.c_str(), value.c_str(), 1);
      std::vector<std::string> command{DUSK_GAME};
      command.insert(command.end(), setup.arguments.begin(), setup.arguments.end());
      ExecGame(folder, command);
    }
    if (setup.inputThroughPipe) {
      ::close(input[0]);
      keyboard_ = input[1];
    } else {
      keyboard_ = master_;
    }
  }
  ~Terminal() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    closeInput();
    if (master_ >= 0) ::close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void type(std::string_view keys) {
    while (!keys.empty()) {
      const ssize_t n = ::write(keyboard_, keys.data(), keys.size());
      if (n <= 0) return;
      keys.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // Ends standard input when it is a pipe.
  void closeInput() {
    if (keyboard_ != master_ && keyboard_ >= 0) ::close(keyboard_);
    keyboard_ = -1;
  }

  // The player closes the window: the terminal hangs up on the game, which
  // ends at once. Gives whether it has ended.
  bool hangUp() {
    if (keyboard_ == master_) keyboard_ = -1;
    ::close(master_);
    master_ = -1;
    int status = 0;
    const bool ended = ::waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return ended;
  }

  // The game is killed outright (SIGKILL), as by a power cut: it cannot tidy
  // anything away. Gives whether it has ended.
  bool kill() {
    ::kill(pid_, SIGKILL);
    const bool ended = ::waitpid(pid_, nullptr, 0) == pid_;
    pid_ = -1;
    return ended;
  }

  // The window changes its width, as when the player drags its edge.
  void resize(unsigned short columns) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    ::ioctl(master_, TIOCSWINSZ, &size);
  }

  // Reads the screen output until `text` appears after the previous match.
  bool waitFor(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      const std::size_t at = transcript_.find(text, seen_);
      if (at != std::string::npos) {
        seen_ = at + text.size();
        return true;
      }
      if (std::chrono::steady_clock::now() > deadline || !readSome()) {
        ADD_FAILURE() << "no \"" << text << "\" in:\n" << transcript_.substr(seen_);
        return false;
      }
    }
  }

  // Waits until the game reads a line with the editor, which switches the
  // terminal out of its line mode; keys typed earlier would be echoed twice.
  bool waitForEditor() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      termios mode{};
      if (::tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON) == 0) return true;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the game never waited in the line editor";
        return false;
      }
      readSome();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Waits until the game reads a typed line: in the line editor when it has
  // one, else as soon as the text before the wait is on screen.
  bool waitToType(std::string_view shown) {
    if (!waitFor(shown)) return false;
#ifdef DUSK_HAVE_LIBEDIT
    return waitForEditor();
#else
    return true;
#endif
  }

  // The exit status once the game has ended by itself, -1 if it does not.
  int exitStatus() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      if (!readSome()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    while (readSome()) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::size_t count(std::string_view text) const {
    std::size_t n = 0;
    for (auto at = transcript_.find(text); at != std::string::npos;
         at = transcript_.find(text, at + text.size())) {
      ++n;
    }
    return n;
  }

  // Everything the screen has been sent so far.
  const std::string& transcript() const { return transcript_; }

 private:
  // Adds what the game has written within a moment; false once it has closed the terminal.
  bool readSome() {
    pollfd request{master_, POLLIN, 0};
    if (::poll(&request, 1, 100) <= 0) return (request.revents & POLLHUP) == 0;
    char buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    transcript_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  int keyboard_ = -1;
  pid_t pid_ = -1;
  std::string transcript_;
  std::size_t seen_ = 0;
};

}  // namespace tty
