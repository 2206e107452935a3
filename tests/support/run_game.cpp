#include "run_game.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "scratch_folder.h"

namespace {

// A file opened for the child's standard stream, closed again in the parent.
class Descriptor {
 public:
  Descriptor(const std::filesystem::path& path, int flags)
      : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + path.string());
  }
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

int ShellStatus(int waited) {
  if (WIFEXITED(waited)) return WEXITSTATUS(waited);
  if (WIFSIGNALED(waited)) return 128 + WTERMSIG(waited);
  return -1;
}

}  // namespace

GameRun RunGame(const std::vector<std::string>& command, const std::filesystem::path& folder,
                std::string_view input) {
  const ScratchFolder streams;
  const Descriptor in(streams.write("input", input), O_RDONLY);
  const Descriptor out(streams.path() / "out", O_WRONLY | O_CREAT | O_TRUNC);
  const Descriptor err(streams.path() / "err", O_WRONLY | O_CREAT | O_TRUNC);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (::dup2(in.fd(), STDIN_FILENO) < 0 || ::dup2(out.fd(), STDOUT_FILENO) < 0 ||
        ::dup2(err.fd(), STDERR_FILENO) < 0) {
      ::_exit(127);
    }
    ExecGame(folder, command);
  }
  int waited = 0;
  while (::waitpid(pid, &waited, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  return {streams.read("out"), streams.read("err"), ShellStatus(waited)};
}

void ExecGame(const std::filesystem::path& folder, const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  if (!command.empty() && ::chdir(folder.c_str()) == 0) ::execvp(argv[0], argv.data());
  ::_exit(127);
}
