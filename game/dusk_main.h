// One game, from the welcome banner to its end, and the ending narrative.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// How a game ended.
enum class DuskEnding { Quit, Dead, Won };

// Keeps a game turn by turn: the journal.
class DuskKeeper {
 public:
  virtual ~DuskKeeper() = default;
  // A kept turn has been replayed, silently, and the game goes on.
  virtual void turnReplayed() {}
  // The replay has rebuilt the game, which plays on from here.
  virtual void replayed() = 0;
  // A turn has read `bytes` of standard input: all it read, the bytes it
  // first looked at and put back included, none twice. Not called for a turn
  // that read nothing, nor for one in which the input ended.
  virtual void turnEnded(std::string_view bytes) = 0;
};

struct DuskOutcome {
  enum class Replay {
    Done,     // replayed (or nothing to replay); the game then played on
    Differs,  // turn `turn` read other bytes than it kept
    Over,     // the game ended in its last replayed turn, `turn`
  };
  Replay replay = Replay::Done;
  std::size_t turn = 0;
  // How the game ended; Quit for a game that a replay stopped before its end.
  DuskEnding ending = DuskEnding::Quit;
};

// Plays the game: each turn shows the room, lets its living enemies attack,
// reads and carries out one command, then applies the gem and tape rules.
// Ends on death, "quit" (or the end of standard input) and escape. Always 0.
int dusk_main();

// The same game, first brought back silently by replaying `replay` (what each
// turn read), then, from the banner on, played and told to `keeper` (when
// given). A replay that does not go as kept stops there: the game is over and
// printed nothing of it.
DuskOutcome dusk_play(std::span<const std::string> replay, DuskKeeper* keeper);

// One game played turn by turn, for what plays it in this process and looks
// at the world between turns: its beginTurn and playCommand are the two
// halves of each of dusk_play's turns. Works on the world of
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
  // How the game ended; none while it goes on.
  std::optional<DuskEnding> ending() const;

  struct TurnState;

 private:
  std::unique_ptr<TurnState> state_;
};

// The ending: two screens, each followed by a wait for one character.
void DoEnding();
