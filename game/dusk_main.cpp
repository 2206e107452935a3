#include "game/dusk_main.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "parse/parse.h"
#include "player/player.h"
#include "sys/console.h"
#include "world/map.h"
#include "world/room.h"
#include "world/rules.h"
#include "world/world.h"

struct DuskGame::TurnState {
  std::optional<DuskEnding> ending;  // none while the game goes on
  std::string verb;
  char object[NAME_LEN] = {};
  char title[TITLE_LEN] = {};
  char descrip[DESCRIP_LEN] = {};
  VisitMap visitMap{};
};

namespace {

using TurnState = DuskGame::TurnState;

// The room's title, its description on the first visit, then the enemies.
void showSurroundings(TurnState& state) {
  rmGetTitle(currentRoom(), state.title);
  console::say("\nYou are in " + std::string(FieldText(state.title)) + "\n\n");
  if (rmIsVisited(currentRoom()) == 0) {
    rmGetDescrip(currentRoom(), state.descrip);
    console::say(FieldText(state.descrip));
    rmVisit(currentRoom());
    RoomVisited(&state.visitMap, player.x, player.y);
  }
  rmProcessEnemies(currentRoom());
}

// The gems that lie in the room the player stands in.
GemSet gemsHere() {
  GemSet lying;
  for (std::size_t gem = 0; gem < GEM_NAMES.size(); ++gem) {
    lying[gem] = rmItemIsInRoom(currentRoom(), GEM_NAMES[gem]) != 0;
  }
  return lying;
}

void applyGemRule() {
  if (!GemRuleFires({player.x, player.y}, gemsHere)) return;
  player.y = GEM_LANDING.y;
  player.x = GEM_LANDING.x;
}

void waitForKey(std::string_view prompt) {
  console::say(prompt);
  console::in().get();
}

// Shows the room and lets its living enemies attack; a dead player ends the
// game here.
void beginTurn(TurnState& state) {
  if (Player_ALIVE() != 0) showSurroundings(state);
  if (Player_ALIVE() == 0) {
    console::say("\nPlayer dead: GAME OVER!");
    state.ending = DuskEnding::Dead;
  }
}

// Reads and carries out one command, then the gem and tape rules.
void playCommand(TurnState& state) {
  if (Check_Parse(&state.verb, state.object) == 1) {
    console::say("\nThanks for quitting loser!\n\n");
    state.ending = DuskEnding::Quit;
  } else {
    Command_Call(state.verb, state.object, &state.visitMap);
  }
  applyGemRule();
  if (HoldsTape(player.inventory)) {
    DoEnding();
    state.ending = DuskEnding::Won;
  }
}

// How the game ended, for an outcome; a replay that stopped a game that goes
// on tells Quit.
DuskEnding endingOf(const TurnState& state) { return state.ending.value_or(DuskEnding::Quit); }

void playTurn(TurnState& state) {
  beginTurn(state);
  if (!state.ending) playCommand(state);
}

void sayWelcome() {
  console::say(
      "\n\n\n\n\n\n\n\n Welcome to Escape from Duskmire - The exciting text based adventure "
      "game!!\n");
}

// Clears the tap when it is done.
class Tap {
 public:
  Tap(InStream& in, std::string& bytes) : in_(in) { in_.setTap(&bytes); }
  ~Tap() { in_.setTap(nullptr); }
  Tap(const Tap&) = delete;
  Tap& operator=(const Tap&) = delete;

 private:
  InStream& in_;
};

// Plays the kept turns with the console swapped for memory, so that nothing
// shows, and tells `keeper` of each. The bytes the last turn looked at and put back go back in
// front of standard input, where the game left them.
DuskOutcome replay(TurnState& state, std::span<const std::string> turns, DuskKeeper* keeper) {
  std::string kept;
  for (const std::string& turn : turns) kept += turn;
  std::string pending;
  {
    ConsoleCapture silent(std::move(kept));
    std::string read;
    const Tap tap(console::in(), read);
    for (std::size_t turn = 0; turn < turns.size(); ++turn) {
      playTurn(state);
      if (read != turns[turn] || console::in().ended()) {
        return {DuskOutcome::Replay::Differs, turn + 1, endingOf(state)};
      }
      if (state.ending) {
        const bool last = turn + 1 == turns.size();
        return {last ? DuskOutcome::Replay::Over : DuskOutcome::Replay::Differs, turn + 1,
                endingOf(state)};
      }
      read.clear();
      silent.clear();
      if (keeper != nullptr) keeper->turnReplayed();
    }
    for (int c = console::in().get(); c != END_OF_INPUT; c = console::in().get()) {
      pending += static_cast<char>(c);
    }
  }
  for (auto c = pending.rbegin(); c != pending.rend(); ++c) {
    console::in().unget(static_cast<unsigned char>(*c));
  }
  return {};
}

}  // namespace

DuskGame::DuskGame() : state_(std::make_unique<TurnState>()) {
  Player_CREATE(&player);
  CreateMap(&state_->visitMap);
  sayWelcome();
}

DuskGame::~DuskGame() = default;

bool DuskGame::over() const { return state_->ending.has_value(); }

std::optional<DuskEnding> DuskGame::ending() const { return state_->ending; }

void DuskGame::beginTurn() { ::beginTurn(*state_); }

void DuskGame::playCommand() { ::playCommand(*state_); }

int dusk_main() {
  dusk_play({}, nullptr);
  return 0;
}

DuskOutcome dusk_play(std::span<const std::string> turns, DuskKeeper* keeper) {
  TurnState state;
  Player_CREATE(&player);
  CreateMap(&state.visitMap);
  if (!turns.empty()) {
    const DuskOutcome replayed = replay(state, turns, keeper);
    if (replayed.replay != DuskOutcome::Replay::Done) return replayed;
  }
  if (keeper != nullptr) keeper->replayed();
  sayWelcome();
  std::string read;
  const Tap tap(console::in(), read);
  while (!state.ending) {
    playTurn(state);
    if (keeper != nullptr && !read.empty() && !console::in().ended()) keeper->turnEnded(read);
    read.clear();
  }
  return {DuskOutcome::Replay::Done, 0, endingOf(state)};
}

void DoEnding() {
  // The two screens exactly as the player sees them: the line breaks and the
  // blanks at the ends of lines (and one double blank) are part of the text.
  // clang-format off
  console::say(R"(
"Ha, ha!" you shout as you snatch the tape from the VCR. "I can finally get out of this place!"

A bony finger taps you on the shoulder. You whip around and come face to top of hood with Bob. His reaches his hand out to you expectantly.

"Come on, boy!" he snarls. "Hand it over!" You hand over the tape, but the 
instant it touches Bob's hand, he and the tape vanish into thin air!

"HEY!" you shout. "COME BACK HERE! WE HAD A DEAL! LET ME OUT! I THOUGHT THE NAME OF THIS GAME WAS 'Escape from Duskmire!'"

"HA HA HA HA! Foolish mortal! Maybe one day you'll learn that you can't believe everything you read! Maybe if this were a commercial game, it would have had a 
professional writer to do the ending. Oh, well. It's no skin off my teeth!"

)");
  waitForKey("Press enter to continue...");
  console::say(R"(
After feeling sorry for yourself for a few minutes, you decide to have a closer look around the room. After snooping around for about an hour, you notice that 
one of the shelves seems a bit loose. It swings easily on some hidden hinges you hadn't noticed  before. The shelves now moved, you can now see a long staircase leading down. Your footsteps echo hollowly as you descend. To your surprise, 
you find a VERY nice sleek, black Porsche. "This must be Bob's" you think to 
yourself. You try the driver side door. Unlocked! What luck! The keys are in the ignition! You turn the key and hear the satisfying purr of the engine. You 
decide that this will be ample compensation for weaseling out of your deal. You flip the headlights on and now notice a sign that was once shrouded by the 
darkness. The sign says, "Exit" and has a large arrow pointing deeper into the 
cavern. You figure that, even if it's not actually the exit, it has to be better than this place. You speed off towards the opening. After a few minutes of 
driving, you catch a small whiff of what seems to be fresh air. And then you 
catch sight of the light! Yes! This is indeed the exit! Putting the pedal to the metal, you race back into the mortal world. Just as the back wheels pass the 
threshold, you could swear that you hear a ghastly scream (and other words that would be best not repeated here), the sound of a dull scythe hitting the ground, and then silence... )");
  // clang-format on
  console::say("YOU HAVE ESCAPED FROM DUSKMIRE!!!\n\n");
  waitForKey("Press enter to exit...");
}
