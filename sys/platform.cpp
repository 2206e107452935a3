#include "sys/platform.h"

#ifdef _WIN32

// Only the few calls below are wanted, and windows.h's min and max macros
// would hide std::min (MinGW's C++ library may have said so already).
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace platform {

namespace {

bool isConsole(DWORD stream) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

}  // namespace

// A console, a pipe and a file would each need their own test; flushing
// before every refill costs little, since a refill takes a whole chunk.
bool stdinReady() { return false; }

std::size_t readStdin(char* buf, std::size_t size) {
  constexpr std::size_t kMaxRead = 1 << 20;
  const int n = _read(0, buf, static_cast<unsigned>(std::min(size, kMaxRead)));
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// In the same ANSI code page as the command line and the C runtime's file names.
std::string executablePath() {
  std::string path(MAX_PATH, '\0');
  const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (n == 0 || n >= path.size()) return "";  // failed, or cut short
  path.resize(n);
  return path;
}

// A process has at most one console, so two console streams share it.
bool stdoutIsTerminal() { return isConsole(STD_OUTPUT_HANDLE); }
bool stderrSharesStdoutTerminal() {
  return isConsole(STD_OUTPUT_HANDLE) && isConsole(STD_ERROR_HANDLE);
}
bool stdinIsTerminal() { return isConsole(STD_INPUT_HANDLE); }

std::string stateFolder() {
  const char* local = std::getenv("LOCALAPPDATA");
  if (local == nullptr || *local == '\0') return "";
  return (std::filesystem::path(local) / "duskmire").string();
}

bool syncToDisk(std::FILE* file) { return _commit(_fileno(file)) == 0; }

std::size_t terminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0) return 0;
  const int width = info.srWindow.Right - info.srWindow.Left + 1;
  return width > 1 ? static_cast<std::size_t>(width - 1) : 0;
}

// Opened with no sharing at all, the file cannot be opened again while this
// handle lives, and it goes when the handle is closed: by the destructor, or
// by the system when the process ends.
FileLock::FileLock(const std::string& path) : path_(path) {
  const HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    state_ = GetLastError() == ERROR_SHARING_VIOLATION ? State::Elsewhere : State::Unknown;
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  state_ = State::Taken;
}

FileLock::~FileLock() {
  if (state_ == State::Taken) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

void holdWindowOpen(std::string_view prompt) {
  DWORD processes[2] = {};
  if (!isConsole(STD_INPUT_HANDLE) || !isConsole(STD_OUTPUT_HANDLE) ||
      GetConsoleProcessList(processes, 2) != 1) {
    return;
  }
  std::fwrite(prompt.data(), 1, prompt.size(), stdout);
  std::fflush(stdout);
  // Only a fresh Enter: not keys typed ahead, nor the end of input that may
  // have ended the game (the console reads on after a Ctrl-Z).
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(input);
  char c = 0;
  DWORD n = 0;
  while (ReadConsoleA(input, &c, 1, &n, nullptr) != 0 && n == 1 && c != '\n') {
  }
}

}  // namespace platform

#else

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

bool stdinReady() {
  pollfd request{STDIN_FILENO, POLLIN, 0};
  return ::poll(&request, 1, 0) > 0;
}

std::size_t readStdin(char* buf, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buf, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return 0;
  }
}

// Linux names it in /proc; elsewhere it cannot be told cheaply.
std::string executablePath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? "" : path.string();
}

bool stdoutIsTerminal() { return ::isatty(STDOUT_FILENO) != 0; }

bool stderrSharesStdoutTerminal() {
  if (::isatty(STDOUT_FILENO) == 0 || ::isatty(STDERR_FILENO) == 0) return false;
  struct stat out {};
  struct stat err {};
  return ::fstat(STDOUT_FILENO, &out) == 0 && ::fstat(STDERR_FILENO, &err) == 0 &&
         out.st_rdev == err.st_rdev;
}

bool stdinIsTerminal() { return ::isatty(STDIN_FILENO) != 0; }

std::string stateFolder() {
  namespace fs = std::filesystem;
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && fs::path(state).is_absolute())
    return (fs::path(state) / "duskmire").string();
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return "";
  return (fs::path(home) / ".local" / "state" / "duskmire").string();
}

bool syncToDisk(std::FILE* file) { return ::fsync(::fileno(file)) == 0; }

std::size_t terminalColumns() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// flock, held by the open file, which the kernel closes when the process
// ends. The holder removes the file as it lets go; a game that opened it just
// before then holds a file without a name, so it takes the lock only while
// the path still names the file it locked, and tries the new one otherwise.
FileLock::FileLock(const std::string& path) : path_(path) {
  constexpr int kTries = 8;  // each a game that let go just now
  for (int tried = 0; tried < kTries; ++tried) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) state_ = State::Elsewhere;
      ::close(fd);
      return;
    }
    struct stat locked {};
    struct stat named {};
    if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
        locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
      handle_ = fd;
      state_ = State::Taken;
      return;
    }
    ::close(fd);
  }
}

FileLock::~FileLock() {
  if (state_ != State::Taken) return;
  ::unlink(path_.c_str());
  ::close(static_cast<int>(handle_));
}

// A terminal window belongs to its shell, which stays when the game ends.
void holdWindowOpen(std::string_view /*prompt*/) {}

}  // namespace platform

#endif

namespace platform {

// The terminal gets the text itself, wrapped by the game (sys/console.h), and
// the journal is a file (game/dusk_keep.cpp); a lost game is told on standard
// error (game/dusk_notice.h).
void textWritten(std::size_t /*offset*/, std::string_view /*text*/) {}
void turnEnded(std::string_view /*bytes*/) {}
void gameEnded(std::string_view /*how*/) {}
bool hearsGameLost() { return false; }
void gameLost(std::string_view /*why*/, std::size_t /*command*/) {}

}  // namespace platform
