// The game played at a terminal: the real executable runs on a pseudo-terminal
// and the test types at it as a player would, keys and all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace {

namespace fs = std::filesystem;

// How long to wait for something the game should do at once. Only a bound on
// a broken game, no measure of speed.
constexpr auto kPatience = std::chrono::seconds(10);

constexpr std::string_view kUp = "\x1b[A";
constexpr std::string_view kLeft = "\x1b[D";
constexpr std::string_view kEnter = "\r";
constexpr std::string_view kCtrlA = "\x01";
constexpr std::string_view kCtrlD = "\x04";
constexpr std::string_view kCtrlL = "\x0c";
constexpr std::string_view kBackspace = "\x7f";

constexpr std::string_view kReedHut = "24 24\nReed Hut\n~A hut of woven reeds.\n~\n0 0 0 0\n0\n";

// A world in a scratch folder of its own: by default the one room above.
class World {
 public:
  explicit World(std::string_view rooms = kReedHut) {
    std::string name = (fs::temp_directory_path() / "duskmire-tty-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("no scratch folder");
    folder_ = name;
    std::ofstream(folder_ / "rooms1.dat") << rooms;
    std::ofstream(folder_ / "enemies3.dat");
    std::ofstream(folder_ / "items1.dat");
    std::ofstream(folder_ / "switches3.dat");
  }
  ~World() { fs::remove_all(folder_); }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
};

// The game running on a pseudo-terminal of 80 by 24 characters.
class Terminal {
 public:
  explicit Terminal(const fs::path& folder) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      // The player's own settings must not change the keys.
      ::setenv("HOME", folder.c_str(), 1);
      ::unsetenv("EDITRC");
      ::setenv("TERM", "xterm", 1);
      if (::chdir(folder.c_str()) == 0) ::execl(DUSK_GAME, DUSK_GAME, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void type(std::string_view keys) {
    while (!keys.empty()) {
      const ssize_t n = ::write(master_, keys.data(), keys.size());
      if (n <= 0) return;
      keys.remove_prefix(static_cast<std::size_t>(n));
    }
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
  pid_t pid_ = -1;
  std::string transcript_;
  std::size_t seen_ = 0;
};

constexpr std::string_view kPrompt = "||Enter command >> ";

TEST(LineEditing, UpArrowRepeatsALineAndBlankLinesAreNotRecalled) {
  World world;
  Terminal game(world.folder());
  ASSERT_TRUE(game.waitFor("You are in Reed Hut"));
  ASSERT_TRUE(game.waitForEditor());

  // The second word stays in the input and is the next turn's command.
  game.type("fly away");
  game.type(kEnter);
  ASSERT_TRUE(game.waitFor("Dunno how to fly"));
  ASSERT_TRUE(game.waitFor("Dunno how to away"));
  ASSERT_TRUE(game.waitForEditor());

  // An empty line is read (the game waits on), then the up arrow skips it.
  game.type(kEnter);
  game.type(kUp);
  game.type(kEnter);
  ASSERT_TRUE(game.waitFor("Dunno how to fly"));
  ASSERT_TRUE(game.waitFor("Dunno how to away"));
  ASSERT_TRUE(game.waitForEditor());

  game.type(kCtrlD);
  EXPECT_EQ(game.exitStatus(), 0);
  EXPECT_EQ(game.count("Dunno how to fly\r\n"), 2u);
  EXPECT_EQ(game.count("Dunno how to away\r\n"), 2u);
}

TEST(LineEditing, EditingKeysChangeTheLineBeforeTheGameReadsIt) {
  struct Case {
    std::string keys;
    std::string_view reply;
  };
  const Case cases[] = {
      {"wak" + std::string(kLeft) + "l", "Dunno how to walk\r\n"},
      {"ance" + std::string(kCtrlA) + "d", "Dunno how to dance\r\n"},
  };
  World world;
  Terminal game(world.folder());
  ASSERT_TRUE(game.waitFor("You are in Reed Hut"));
  for (const Case& c : cases) {
    ASSERT_TRUE(game.waitForEditor());
    game.type(c.keys);
    game.type(kEnter);
    EXPECT_TRUE(game.waitFor(c.reply)) << "keys: " << c.keys;
  }
  ASSERT_TRUE(game.waitForEditor());
  game.type("quit");
  game.type(kEnter);
  EXPECT_TRUE(game.waitFor("Thanks for quitting loser!"));
  EXPECT_EQ(game.exitStatus(), 0);
}

TEST(LineEditing, CtrlLRedrawsTheGamesPromptWithTheLine) {
  World world;
  Terminal game(world.folder());
  ASSERT_TRUE(game.waitForEditor());
  game.type("fl");
  ASSERT_TRUE(game.waitFor(std::string(kPrompt) + "fl"));
  game.type(kCtrlL);
  ASSERT_TRUE(game.waitFor(std::string(kPrompt) + "fl"));
  game.type("y");
  game.type(kEnter);
  EXPECT_TRUE(game.waitFor("Dunno how to fly\r\n"));
  ASSERT_TRUE(game.waitForEditor());
  game.type(kCtrlD);
  EXPECT_EQ(game.exitStatus(), 0);
}

// After a one-word move the door question is asked again, written without a
// line end; the editor must take all of it as the prompt it redraws.
TEST(LineEditing, CtrlLRedrawsAQuestionAskedWithoutALineEnd) {
  World world(
      "24 24\nHall\n~A bare hall.\n~\n1 0 0 0\n0\n"
      "25 24\nVault\n~Shelves of ledgers.\n~\n0 1 0 0\n1\n");
  Terminal game(world.folder());
  ASSERT_TRUE(game.waitForEditor());
  game.type("n");
  game.type(kEnter);
  ASSERT_TRUE(game.waitFor("Please answer y or n!"));
  ASSERT_TRUE(game.waitForEditor());
  constexpr std::string_view kQuestion = "Do you want to unlock the door? y or n >>";
  game.type("x");
  ASSERT_TRUE(game.waitFor(std::string(kQuestion) + "x"));
  game.type(kCtrlL);
  ASSERT_TRUE(game.waitFor(std::string(kQuestion) + "x"));
  game.type(kBackspace);
  game.type("n");
  game.type(kEnter);
  ASSERT_TRUE(game.waitFor(kPrompt));
  ASSERT_TRUE(game.waitForEditor());
  game.type(kCtrlD);
  EXPECT_EQ(game.exitStatus(), 0);
}

TEST(LineEditing, CtrlDOnAnEmptyLineEndsTheGame) {
  World world;
  Terminal game(world.folder());
  ASSERT_TRUE(game.waitFor(kPrompt));
  ASSERT_TRUE(game.waitForEditor());
  game.type(kCtrlD);
  EXPECT_TRUE(game.waitFor("Thanks for quitting loser!\r\n\r\n"));
  EXPECT_EQ(game.exitStatus(), 0);
}

}  // namespace
