#include "sys/platform.h"

#ifdef _WIN32

#include <io.h>

#include <algorithm>

namespace platform {

// A console, a pipe and a file would each need their own test; flushing
// before every refill costs little, since a refill takes a whole chunk.
bool stdinReady() { return false; }

std::size_t readStdin(char* buf, std::size_t size) {
  constexpr std::size_t kMaxRead = 1 << 20;
  const int n = _read(0, buf, static_cast<unsigned>(std::min(size, kMaxRead)));
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace platform

#else

#include <poll.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace platform

#endif
