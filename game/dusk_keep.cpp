#include "game/dusk_keep.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "data/files.h"
#include "game/dusk_end.h"
#include "game/dusk_init.h"
#include "game/dusk_main.h"
#include "game/dusk_notice.h"
#include "sys/console.h"
#include "sys/journal.h"
#include "sys/platform.h"
#include "sys/rng.h"

namespace fs = std::filesystem;

namespace {

// In the order in which the journal hashes them.
constexpr std::array kWorldFiles = {DATA_ROOM_FILE, DATA_ITEM_FILE, DATA_ENEMY_FILE,
                                    DATA_SWITCH_FILE};

constexpr std::size_t kMaxNameChars = 40;

// What is known before the world is loaded: where the game is kept and what
// to replay.
struct Plan {
  std::string path;  // the journal; "" when the game is not kept
  std::string header;
  std::vector<std::string> turns;  // to replay
  std::size_t leftOut = 0;         // whole turns of the journal not replayed
  bool rewrite = false;            // the journal is written anew once replayed
  std::string note;                // said once the replay is accepted
};

std::string inQuotes(const std::string& path) { return "'" + path + "'"; }

// One word of a command line the player can type back as it is.
std::string shellWord(const std::string& word) {
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::string_view("+,-./:=@_%").find(c) != std::string_view::npos ||
           (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  if (plain) return word;
#ifdef _WIN32
  std::string text(1, '"');
  text += word;
  text += '"';
  return text;
#else
  std::string text = "'";
  for (const char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
#endif
}

// Reads and checks the kept game and fills `plan` with the turns to replay;
// gives the complaint when it cannot be played on.
std::optional<std::string> planReplay(const DuskArgs& args, const std::string& world, Plan& plan) {
  if (plan.path.empty()) {
    return "no kept game to play on: no state folder is known here (see duskmire --help)";
  }
  std::error_code error;
  const std::string shown = inQuotes(plan.path);
  if (!fs::exists(plan.path, error)) return "no kept game to play on: no journal " + shown;
  const std::optional<std::string> bytes = journal::FileBytes(plan.path);
  if (!bytes) return "cannot read the journal " + shown + " (a folder, or not readable)";
  journal::ReadResult read = journal::Read(*bytes);
  using Status = journal::ReadResult::Status;
  if (read.status == Status::Damaged) {
    return plan.path + ":" + std::to_string(read.line) + ": damaged journal: " + read.problem;
  }
  if (read.status == Status::Newer) {
    return shown + " is kept in a newer format (version " + std::to_string(read.version) +
           ") than this duskmire reads (" + std::to_string(journal::kVersion) + ")";
  }
  // The numbers the kept game drew, when this build has them (the web build
  // keeps its old ones as well).
  if (!rngUse(read.journal.random)) {
    return shown + " was kept by a game that draws other random numbers (" + read.journal.random +
           ", here " + std::string(journal::RandomSource()) + "): it would not play the same here";
  }
  if (read.journal.world != world) {
    return shown + " was kept on other world files: they have changed since";
  }
  std::vector<std::string>& turns = read.journal.turns;
  const std::size_t undo = args.keep == DuskArgs::Keep::Undo ? args.undo : 0;
  if (undo > turns.size()) {
    return "--undo " + std::to_string(undo) + ": the kept game has only " +
           std::to_string(turns.size()) + " command" + (turns.size() == 1 ? "" : "s");
  }
  if (read.status == Status::Cut) {
    plan.note = plan.path + ":" + std::to_string(read.line) + ": the journal ends inside command " +
                std::to_string(turns.size() + 1) + ", cut short; it plays on after command " +
                std::to_string(turns.size());
  }
  plan.rewrite = undo > 0 || read.status == Status::Cut;
  plan.leftOut = undo;
  turns.resize(turns.size() - undo);
  plan.turns = std::move(turns);
  return std::nullopt;
}

// "duskmire" with `options`, then the world's folder when the game was
// started with one, each word typed back as it is.
std::string commandLine(std::string line, const std::optional<std::string>& worldDir) {
  // A folder that looks like an option comes after "--".
  if (worldDir) line += (worldDir->starts_with("-") ? " -- " : " ") + shellWord(*worldDir);
  return line;
}

// Why a game does not start while another game plays on its journal, and what
// to type instead.
std::string openElsewhere(const DuskArgs& args, const std::string& path) {
  return "the game kept in " + inQuotes(path) +
         " is still open in another window: play on there, or to play another game here, type: " +
         commandLine("duskmire --journal FILE", args.worldDir);
}

// The command that takes back the last command of the game `args` played.
std::string undoCommand(const DuskArgs& args) {
  return dusk_undoCommand(1, args.journal, args.worldDir);
}

// Why a replay that did not go as kept stops the game.
std::string replayComplaint(const DuskOutcome& outcome, const Plan& plan, const DuskArgs& args) {
  const std::string shown = inQuotes(plan.path);
  const std::string number = std::to_string(outcome.turn);
  if (outcome.replay == DuskOutcome::Replay::Over && plan.leftOut == 0) {
    if (outcome.ending == DuskEnding::Won) {
      return "the game kept in " + shown + " was won with command " + number +
             ": nothing to play on";
    }
    const std::string again = undoCommand(args);
    return "the game kept in " + shown + " ended with 'quit' at command " + number +
           "; to take it back, type: " + again;
  }
  return shown + ": command " + number +
         " does not play again as it was played (a journal of another version of the game?)";
}

// Writes the journal as the game goes, when the game is kept in a file; once
// writing fails it says so and keeps nothing more. Tells the platform of
// every turn (the web page keeps its games itself), and the notice, when
// there is one, of every command.
class Keeper final : public DuskKeeper {
 public:
  Keeper(const Plan& plan, bool typed) : plan_(plan), writer_(typed), kept_(plan.turns.size()) {}

  void watchFor(DuskNotice* notice) { notice_ = notice; }

  void turnReplayed() override {
    if (notice_ != nullptr) notice_->commandReplayed();
  }

  void replayed() override {
    if (!plan_.note.empty()) console::complain("duskmire: " + plan_.note + "\n");
    if (plan_.rewrite) {
      open_ = check(writer_.Replace(plan_.path, plan_.header, plan_.turns));
    } else if (!plan_.turns.empty() || plan_.leftOut > 0) {
      open_ = check(writer_.Append(plan_.path));
    }
    if (notice_ != nullptr) notice_->replayed();
  }

  void turnEnded(std::string_view bytes) override {
    platform::turnEnded(bytes);
    keep(bytes);
    if (notice_ != nullptr) notice_->commandPlayed();
  }

  // How many commands the journal holds, when it is being kept.
  std::size_t kept() const { return failed_ ? 0 : kept_; }

 private:
  void keep(std::string_view bytes) {
    if (plan_.path.empty() || failed_) return;
    if (!open_) open_ = check(start());
    if (open_ && check(writer_.Add(bytes))) ++kept_;
  }

  // A new game's journal, written when its first command has been read: a
  // game started and left at once replaces no kept game.
  bool start() { return writer_.Replace(plan_.path, plan_.header, {}); }

  bool check(bool done) {
    if (!done && !failed_) {
      console::complain("duskmire: cannot keep this game in " + inQuotes(plan_.path) + ": " +
                        writer_.error() + "\n");
      failed_ = true;
    }
    return done;
  }

  const Plan& plan_;
  journal::Writer writer_;
  bool open_ = false;
  bool failed_ = false;
  std::size_t kept_;
  DuskNotice* notice_ = nullptr;
};

// How a game ended, in the words of platform::gameEnded.
std::string_view endingName(DuskEnding ending) {
  switch (ending) {
    case DuskEnding::Won:
      return "won";
    case DuskEnding::Dead:
      return "dead";
    case DuskEnding::Quit:
      break;
  }
  return "quit";
}

// Whether to watch for the command that leaves the game unwinnable: where
// it can be told (a terminal, or the web page) and the player has not turned
// the notice off. A game whose output is piped plays as it would without.
bool wantsNotice(const DuskArgs& args) {
  if (!args.notice || dusk_noticeTurnedOff()) return false;
  return platform::stdoutIsTerminal() || platform::hearsGameLost();
}

// A line on standard error on a row of its own, after all the turn said.
void sayOnItsOwnRow(const std::string& line) {
  console::flushAll();
  console::complain(line + "\n");
}

// After a fatal fight at a terminal: the way back.
void sayHowToGoBack(const DuskArgs& args) {
  console::flushAll();
  console::complain("duskmire: to take back your last command, type: " + undoCommand(args) + "\n");
}

}  // namespace

std::string dusk_worldHash(const std::string& worldDir) {
  return journal::WorldHash(worldDir, kWorldFiles);
}

std::string dusk_journalFor(const std::string& worldDir, const std::string& stateFolder) {
  if (stateFolder.empty()) return "";
  std::error_code error;
  fs::path folder = fs::absolute(worldDir.empty() ? fs::path(".") : fs::path(worldDir), error);
  const fs::path resolved = fs::weakly_canonical(folder, error);
  if (!error) folder = resolved;
  folder = folder.lexically_normal();
  if (folder.filename().empty()) folder = folder.parent_path();
  std::string name = folder.filename().string().substr(0, kMaxNameChars);
  for (char& c : name) {
    const bool kept = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                      c == '-' || c == '_' || c == '.';
    if (!kept) c = '_';
  }
  if (name.empty()) name = "world";
  const std::string hash = journal::Hex(journal::Fnv1a(folder.string()));
  return (fs::path(stateFolder) / (name + "-" + hash + ".journal")).string();
}

DuskKeptGame dusk_keptGame(const DuskArgs& args, const std::string& worldDir) {
  Plan plan;
  plan.path = args.journal ? *args.journal : dusk_journalFor(worldDir, platform::stateFolder());
  DuskKeptGame kept;
  if (const std::optional<std::string> refused = planReplay(args, dusk_worldHash(worldDir), plan)) {
    kept.refused = "duskmire: " + *refused + "\n";
    return kept;
  }
  if (!plan.note.empty()) kept.note = "duskmire: " + plan.note + "\n";
  DuskOutcome outcome;
  {
    const ConsoleCapture silent;  // the world's reports and the game's text
    dusk_release();               // dusk_init makes every list afresh
    rngRestart();
    dusk_init(worldDir);
    outcome = dusk_play(plan.turns, nullptr);
    dusk_end();
  }
  dusk_release();
  // A game the player left with 'quit' is still the game as it stood before.
  kept.quit = outcome.replay == DuskOutcome::Replay::Over && plan.leftOut == 0 &&
              outcome.ending == DuskEnding::Quit;
  if (outcome.replay != DuskOutcome::Replay::Done && !kept.quit) {
    kept.refused = "duskmire: " + replayComplaint(outcome, plan, args) + "\n";
    return kept;
  }
  kept.turns = std::move(plan.turns);
  if (kept.quit) kept.turns.pop_back();
  return kept;
}

int dusk_keep(const DuskArgs& args, const std::string& worldDir) {
  const bool typed = platform::stdinIsTerminal();
  const bool fresh = args.keep == DuskArgs::Keep::New;
  Plan plan;
  if (args.journal) {
    plan.path = *args.journal;
  } else if (typed || !fresh) {
    plan.path = dusk_journalFor(worldDir, platform::stateFolder());
  }
  // Held for the whole game, before a word of it is shown, so that two games
  // never write one journal; a game that cannot make its lock plays on
  // without one, as it would keep its game as far as it can.
  std::optional<platform::FileLock> lock;
  if (!plan.path.empty()) {
    std::error_code error;
    if (!args.journal && fresh) fs::create_directories(fs::path(plan.path).parent_path(), error);
    lock.emplace(journal::LockFile(plan.path));
    if (lock->state() == platform::FileLock::State::Elsewhere) {
      console::complain("duskmire: " + openElsewhere(args, plan.path) + "\n");
      return DUSK_USAGE_ERROR;
    }
  }
  const std::string world = dusk_worldHash(worldDir);
  plan.header = journal::Header(journal::RandomSource(), world);
  if (!fresh) {
    if (const std::optional<std::string> refused = planReplay(args, world, plan)) {
      console::complain("duskmire: " + *refused + "\n");
      return DUSK_USAGE_ERROR;
    }
  }
  dusk_init(worldDir);
  Keeper keeper(plan, typed);
  std::optional<DuskNotice> notice;
  if (wantsNotice(args)) {
    // The way back is given only when there is a kept game to go back in.
    DuskNotice::Say say;
    if (platform::stdoutIsTerminal()) say = sayOnItsOwnRow;
    notice.emplace(say, [&](std::size_t commands) {
      return keeper.kept() > 0 ? dusk_undoCommand(commands, args.journal, args.worldDir) : "";
    });
    keeper.watchFor(&*notice);
  }
  const DuskOutcome outcome = dusk_play(plan.turns, &keeper);
  int status = dusk_end();
  dusk_release();
  if (outcome.replay != DuskOutcome::Replay::Done) {
    console::complain("duskmire: " + replayComplaint(outcome, plan, args) + "\n");
    status = DUSK_USAGE_ERROR;
  } else {
    platform::gameEnded(endingName(outcome.ending));
    if (outcome.ending == DuskEnding::Dead && typed && keeper.kept() > 0) sayHowToGoBack(args);
  }
  console::flushAll();
  return status;
}

std::string dusk_undoCommand(std::size_t commands, const std::optional<std::string>& journal,
                             const std::optional<std::string>& worldDir) {
  std::string line = "duskmire --undo " + std::to_string(commands);
  if (journal) line += " --journal " + shellWord(*journal);
  return commandLine(line, worldDir);
}
