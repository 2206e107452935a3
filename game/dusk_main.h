// One game, from the welcome banner to its end, and the ending narrative.
#pragma once

#include <memory>
#include <string_view>

// Plays the game: each turn shows the room, lets its living enemies attack,
// reads and carries out one command, then applies the gem and tape rules.
// Ends on death, "quit" (or the end of standard input) and escape. Always 0.
int dusk_main();

// One game played turn by turn, for what plays it in this process and looks
// at the world between turns: dusk_main is a DuskGame whose beginTurn and
// playCommand take turns until it is over. Works on the world of
// world/world.h as it stands.
class DuskGame {
 public:
  // Creates the player and the exploration map and says the welcome.
  DuskGame();
  ~DuskGame();
  DuskGame(const DuskGame&) = delete;
  DuskGame& operator=(const DuskGame&) = delete;

  // Shows the room and lets its living enemies attack; a dead player ends
  // the game here.
  void beginTurn();
  // Reads and carries out one command, then the gem and tape rules; quitting,
  // the end of input and the ending end the game.
  void playCommand();
  bool over() const;

  struct TurnState;

 private:
  std::unique_ptr<TurnState> state_;
};
// The ending: two screens, each followed by a wait for one character.
void DoEnding();
// How the ending closes: its last words, then the prompt of its last wait. A
// game whose output ends with these two was won.
inline constexpr std::string_view ENDING_LAST_WORDS = "YOU HAVE ESCAPED FROM DUSKMIRE!!!\n\n";
inline constexpr std::string_view ENDING_LAST_WAIT = "Press enter to exit...";
