// The game's executable run from a test, as a player's shell would run it:
// in a folder, its standard input read from a file, its standard output and
// error written to files and taken back whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct GameRun {
  std::string out;
  std::string err;
  int status = -1;  // as a shell gives it: 128 + N for a game ended by signal N
};

// Runs `command` (the program, looked up on PATH when it names no folder,
// then its arguments) in `folder` with `input` on standard input, and waits
// for it to end.
GameRun RunGame(const std::vector<std::string>& command, const std::filesystem::path& folder,
                std::string_view input);

// In a child process just made: starts `command` in `folder` in place of the
// process; a folder or a program that cannot be used ends it with status 127.
[[noreturn]] void ExecGame(const std::filesystem::path& folder,
                           const std::vector<std::string>& command);
