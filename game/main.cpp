#include <cstdio>

#include "game/args.h"
#include "game/dusk_keep.h"

int main(int argc, char* argv[]) {
  const DuskArgs args = dusk_args(argc, argv);
  // Help, version and a refused command line go out before the game's console
  // (and the line editor at a terminal) is ever started.
  switch (args.action) {
    case DuskArgs::Action::Help:
    case DuskArgs::Action::Version:
      std::fputs(args.text.c_str(), stdout);
      return 0;
    case DuskArgs::Action::Refuse:
      std::fputs(args.text.c_str(), stderr);
      return DUSK_USAGE_ERROR;
    case DuskArgs::Action::Play:
      break;
  }
  return dusk_keep(args,
                   args.worldDir ? *args.worldDir : dusk_defaultWorld("", dusk_installedWorld()));
}
