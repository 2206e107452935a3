// A subcommand of the world toolkit (duskmire-world) run in the test's own
// process, with its standard output and error given as strings.
#pragma once

#include <string>
#include <vector>

#include "authoring/cli/command.h"

struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `command` (CheckMain, MapMain, SolveMain) with `args`, the words after
// its name. The game's console, which in the program is standard output and
// error too, must stay silent: a failure of the test where it does not.
CommandRun RunCommand(authoring::CommandMain command, const std::vector<std::string>& args);
