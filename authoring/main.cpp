// duskmire-world: the world authors' toolkit. One subcommand per job, each
// given the arguments that follow its name.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/check.h"
#include "authoring/command.h"
#include "authoring/map.h"
#include "authoring/solve.h"

namespace {

struct Subcommand {
  std::string_view name;
  std::string_view usage;  // the arguments, as the help shows them
  std::string_view about;  // one line
  authoring::CommandMain run;
};

// Every subcommand of the program. A new one is a row here and a module in
// authoring/ with its CommandMain.
constexpr Subcommand kSubcommands[] = {
    {"check", "[--werror] [DIR]",
     "load the world in DIR (default: here) and list every mistake found", authoring::CheckMain},
    {"map", "[--svg FILE] [DIR]", "draw the world as a text map, or as an SVG picture into FILE",
     authoring::MapMain},
    {"solve", "[--explain] [--stats] [--max-steps N] [--max-seconds S] [DIR]",
     "find a way to win the world in DIR, check it in the game and print its commands",
     authoring::SolveMain},
};

void PrintUsage(std::ostream& out) {
  out << "usage: duskmire-world COMMAND [ARGS]\n\ncommands:\n";
  for (const Subcommand& command : kSubcommands) {
    out << "  " << command.name << " " << command.usage << "\n      " << command.about << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (words.empty()) {
    PrintUsage(std::cerr);
    return authoring::kExitUsage;
  }
  if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    PrintUsage(std::cout);
    return authoring::kExitClean;
  }
  for (const Subcommand& command : kSubcommands) {
    if (words[0] == command.name) {
      return command.run(std::vector<std::string>(words.begin() + 1, words.end()));
    }
  }
  std::cerr << "duskmire-world: unknown command '" << words[0] << "'\n\n";
  PrintUsage(std::cerr);
  return authoring::kExitUsage;
}
