#include <cstdio>

#include "game/args.h"
#include "game/dusk_keep.h"
#include "sys/console.h"
#include "sys/platform.h"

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
  const int status = dusk_keep(
      args, args.worldDir ? *args.worldDir : dusk_defaultWorld("", dusk_installedWorld()));
  // A console window of the game's own closes with it: not before the player
  // has read how the game ended.
  if (console::lastWordsUnread()) platform::holdWindowOpen("\nPress enter to close this window...");
  return status;
}
