// duskmire-world: the world authors' toolkit. One subcommand per job, each
// given the arguments that follow its name.
#include <iostream>
#include <string>
#include <vector>

#include "authoring/check/check.h"
#include "authoring/cli/command.h"
#include "authoring/hint/hint.h"
#include "authoring/map/map.h"
#include "authoring/solve/solve.h"

namespace {

struct Subcommand {
  const authoring::Command& command;
  authoring::CommandMain run;
};

// Every subcommand of the program. A new one is a row here and a module in
// authoring/ with its Command and its CommandMain.
const Subcommand kSubcommands[] = {
    {authoring::kCheckCommand, authoring::CheckMain},
    {authoring::kMapCommand, authoring::MapMain},
    {authoring::kSolveCommand, authoring::SolveMain},
    {authoring::kHintCommand, authoring::HintMain},
};

void PrintUsage(std::ostream& out) {
  out << "usage: duskmire-world COMMAND [ARGS]\n\ncommands:\n";
  for (const Subcommand& subcommand : kSubcommands) {
    out << "  " << authoring::Synopsis(subcommand.command) << "\n      " << subcommand.command.about
        << "\n";
  }
  out << "\n'duskmire-world COMMAND --help' tells more about each.\n";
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
  for (const Subcommand& subcommand : kSubcommands) {
    if (words[0] == subcommand.command.name) {
      return subcommand.run(std::vector<std::string>(words.begin() + 1, words.end()), std::cout,
                            std::cerr);
    }
  }
  std::cerr << "duskmire-world: unknown command '" << words[0] << "'\n\n";
  PrintUsage(std::cerr);
  return authoring::kExitUsage;
}
