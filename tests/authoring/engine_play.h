// The real game in this process, one command at a time: for the tests that
// hold what the toolkit thinks a command does against what the game does.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/dusk_end.h"
#include "game/dusk_init.h"
#include "game/dusk_main.h"
#include "sys/console.h"
#include "sys/rng.h"
#include "world/list.h"
#include "world/world.h"

class EngineGame {
 public:
  // The world in `dir` loaded as a fresh run loads it, and the first turn
  // begun (the start room's enemies have attacked). `draws` is the game's
  // source of chance while it plays.
  EngineGame(const std::string& dir, std::function<int()> draws) : draws_(std::move(draws)) {
    ConsoleCapture quiet;
    dusk_release();
    rngRestart();
    dusk_init(dir);
    rngSetSource(draws_);
    game_ = std::make_unique<DuskGame>();
    game_->beginTurn();
    rngSetSource({});
  }
  ~EngineGame() {
    game_.reset();
    dusk_release();
  }
  EngineGame(const EngineGame&) = delete;
  EngineGame& operator=(const EngineGame&) = delete;

  // One command typed as `text`, and the start of the next turn. Only these
  // bytes are there to read: a question the command asks beyond them reads
  // the end of input. Gives what the game said.
  std::string play(const std::string& text) {
    ConsoleCapture typed(text);
    rngSetSource(draws_);
    game_->playCommand();
    if (!game_->over()) game_->beginTurn();
    rngSetSource({});
    return typed.out();
  }

  // The turn loop afresh, at the prompt, in the world as it stands now (a
  // search puts back a state it saw before, then plays on from it).
  void resume() {
    ConsoleCapture quiet;
    const Player kept = player;
    player.inventory = nullptr;  // the new game's player gets a list of its own
    game_ = std::make_unique<DuskGame>();
    ReleaseList(&player.inventory);
    player = kept;
  }

  bool over() const { return game_->over(); }
  std::optional<DuskEnding> ending() const { return game_->ending(); }

 private:
  std::function<int()> draws_;
  std::unique_ptr<DuskGame> game_;
};
