// Walking: the checks a move must pass and the locked-door dialogue.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "player/action_helpers.h"
#include "player/player.h"
#include "sys/console.h"
#include "sys/readers.h"
#include "sys/text.h"
#include "world/room.h"
#include "world/rules.h"
#include "world/world.h"

namespace {

// What a move into each direction says when the way is shut, by exit index.
constexpr std::array<std::string_view, 4> kRefusals{
    "You cannot go North!\n",
    "You cannot go South!\n",
    "You cannot go East!\n",
    "You cannot go West!\n",
};

// The game's rooms as the step through an exit asks about them.
struct GameGrid {
  static bool hasExit(GridCell cell, int exit) {
    return rmIsValidExit(&rooms[cell.x][cell.y], exit) != 0;
  }
  static bool isOpen(GridCell cell) { return rmIsWall(&rooms[cell.x][cell.y]) == 0; }
};
constexpr GameGrid kGameGrid;

// The exit index the word names, in the order they are compared; -1 for none.
int findDirection(const char* text) {
  if (text == nullptr) return -1;
  for (int dir = DIR_NORTH; dir <= DIR_WEST; ++dir) {
    if (SameText(text, DIRECTIONS[static_cast<std::size_t>(dir)].word)) return dir;
  }
  return -1;
}

// One character of an answer, folded to lower case. Nothing is skipped: a
// line end left by the command is an answer too. The end of input reads as
// "n", so a question never waits for input that cannot come.
int readAnswer() {
  const int c = console::in().get();
  return c == END_OF_INPUT ? 'n' : AsciiLower(c);
}

// Asks until the answer is y or n; true for y.
bool wantsToUnlock() {
  console::say("\nDo you want to unlock it? y or n >>");
  int answer = readAnswer();
  while (answer != 'y' && answer != 'n') {
    console::say("\nPlease answer y or n!\n");
    console::say("Do you want to unlock the door? y or n >>");
    answer = readAnswer();
  }
  return answer == 'y';
}

// One word and the character after it (normally the line end), cut to the
// longest item name. False at the end of input, before any word.
bool readKeyName(std::string* name) {
  if (!ReadWord(&console::in(), name)) return false;
  console::in().get();
  if (name->size() > action_helpers::kMaxNameChars) name->resize(action_helpers::kMaxNameChars);
  return true;
}

// Runs while the position names the locked room, which is therefore the
// room Player_UNLOCK works on.
void lockedDoorDialogue() {
  console::say("That door is locked in that direction!\n");
  if (!wantsToUnlock()) return;
  console::say("\nEnter key name: ");
  std::string key;
  if (readKeyName(&key)) Player_UNLOCK(key.c_str());
}

}  // namespace

int Player_MOVE(const char* directionText) {
  if (rmAnyEnemyAlive(currentRoom()) != 0) {
    console::say("You cannot leave with the beast in the room!");
    return 0;
  }
  const int dir = findDirection(directionText);
  if (dir < 0) {
    console::say("\nNot a valid direction");
    return 0;
  }
  // Exits belong to the room being left; walls and locks to the one entered.
  const GridCell from{player.x, player.y};
  const std::optional<GridCell> to = StepThrough(kGameGrid, from, dir);
  if (!to) {
    console::say(kRefusals[static_cast<std::size_t>(dir)]);
    return 0;
  }
  player.x = to->x;
  player.y = to->y;
  if (rmIsLocked(currentRoom()) == 0) return 1;
  lockedDoorDialogue();
  player.x = from.x;
  player.y = from.y;
  return 0;
}
