#include "authoring/hint/hint.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/cli/command.h"
#include "authoring/cli/words.h"
#include "game/args.h"
#include "game/dusk_end.h"
#include "game/dusk_init.h"
#include "game/dusk_keep.h"
#include "game/dusk_main.h"
#include "game/dusk_notice.h"
#include "puzzle/board.h"
#include "puzzle/puzzle.h"
#include "puzzle/standing.h"
#include "sys/console.h"
#include "sys/rng.h"
#include "sys/text.h"
#include "world/list.h"
#include "world/rules.h"
#include "world/world.h"

namespace authoring {

namespace {

using puzzle::Board;
using puzzle::Puzzle;
using puzzle::Standing;

constexpr std::string_view kFights =
    "Every fight ahead is counted as won: a fight may still be lost.\n";

// Where the puzzle stood after each command of the kept game.
struct Course {
  Standing now = Standing::kUndecided;
  std::size_t lostAt = 0;                   // kLost: the command that left no way (0: the start)
  std::optional<std::size_t> lastWinnable;  // the last command after which a way was known
  std::string why;                          // kLost: why no way is left
};

// Plays the kept `turns` in the game that the world's grid holds, asking
// the puzzle when the game's own watch would (after every command that may
// have changed its verdict), up to the first one that leaves no way; then
// the turn after the last begins, which ends a game whose player died.
Course Follow(DuskGame& game, const std::vector<std::string>& turns, std::size_t limit) {
  Course course;
  std::size_t command = 0;
  DuskLossWatch watch([&] {
    puzzle::Verdict verdict = puzzle::StandingNow(limit);
    course.now = verdict.standing;
    course.why = verdict.why;
    course.lostAt = command;
    return verdict;
  });
  watch.look(0);
  while (command < turns.size() && course.now != Standing::kLost) {
    if (course.now == Standing::kWinnable) course.lastWinnable = command;
    game.beginTurn();
    game.playCommand();
    watch.look(++command);
  }
  if (course.now == Standing::kWinnable) course.lastWinnable = turns.size();
  game.beginTurn();
  if (course.now != Standing::kLost && game.over()) {
    // Killed as the next turn began: the last command is the one to take back.
    course.now = Standing::kLost;
    course.lostAt = turns.size();
    course.why = "the player dead";
    course.lastWinnable = std::min(course.lastWinnable.value_or(0), turns.size() - 1);
  }
  return course;
}

// A command as typed: its lines joined by " / ", empty ones left out.
std::string AsTyped(const std::string& turn) {
  std::istringstream lines(turn);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) text += (text.empty() ? "" : " / ") + line;
  }
  return text;
}

// The next goal from where the player stands, with the way there and what
// to type.
struct Goal {
  std::string words;
  int place = puzzle::kNoCell;
  std::vector<int> exits;
  std::vector<std::string> commands;
};

// The one-letter verb of a direction ("n"), as the game's verb table has it.
std::string ShortMove(int exit) {
  return std::string(1, DIRECTIONS[static_cast<std::size_t>(exit)].word[0]);
}

int ExitInto(const Board& board, int from, int cell) {
  int exit = 0;
  while (board.stepThrough(from, exit) != cell) ++exit;
  return exit;
}

class GoalMaker {
 public:
  GoalMaker(const Board& board, const Puzzle& puzzle) : board_(board), puzzle_(puzzle) {}

  Goal make(const Puzzle::Next& next) {
    if (next.tape >= 0) return take(next.tape);
    if (!next.takeUp.empty()) {
      const auto nearer = [&](int a, int b) {
        return way(board_.items[static_cast<std::size_t>(a)].origin).size() <
               way(board_.items[static_cast<std::size_t>(b)].origin).size();
      };
      return take(*std::min_element(next.takeUp.begin(), next.takeUp.end(), nearer));
    }
    const Puzzle::Move& move = next.move;
    switch (move.act) {
      case Puzzle::Act::kOpen:
        return open(move);
      case Puzzle::Act::kSwitch:
        goal_.words = "throw the switch in " + puzzle::ThePlace(board_, move.cell);
        walkTo(move.cell);
        goal_.commands.push_back("switch");
        return goal_;
      case Puzzle::Act::kGems:
        return bringGems();
      case Puzzle::Act::kWalk:
        break;
    }
    goal_.words = "take " + puzzle_.describe(move);
    const int exit = stepInto(move.from, move.cell);
    goal_.commands.push_back(ShortMove(exit));
    return goal_;
  }

 private:
  // The way from where the player stands; the puzzle walked it, so there is one.
  std::vector<int> way(int cell) const {
    return puzzle::WalkingRoute(board_, board_.start, cell).value_or(std::vector<int>{});
  }

  void walkTo(int cell) {
    goal_.place = cell;
    for (int exit : way(cell)) {
      goal_.exits.push_back(exit);
      goal_.commands.push_back(ShortMove(exit));
    }
  }

  // Walks to `from` and gives the exit from there into `cell`, the goal's place.
  int stepInto(int from, int cell) {
    walkTo(from);
    const int exit = ExitInto(board_, from, cell);
    goal_.exits.push_back(exit);
    goal_.place = cell;
    return exit;
  }

  Goal take(int item) {
    const puzzle::BoardItem& taken = board_.items[static_cast<std::size_t>(item)];
    goal_.words = "take the " + taken.name + " in " + puzzle::ThePlace(board_, taken.origin);
    walkTo(taken.origin);
    goal_.commands.push_back("get " + taken.name);
    return goal_;
  }

  Goal open(const Puzzle::Move& move) {
    const std::string key =
        move.key >= 0 ? board_.items[static_cast<std::size_t>(move.key)].name : "a key";
    goal_.words = "open " + puzzle::ThePlace(board_, move.cell);
    // The game takes the first item of the key's name in the pack.
    for (int id = 0; id < move.key; ++id) {
      const puzzle::BoardItem& item = board_.items[static_cast<std::size_t>(id)];
      if (item.carried && SameText(item.name, key)) goal_.commands.push_back("drop " + item.name);
    }
    if (move.from == puzzle::kNoCell) {  // the player stands in it
      goal_.place = move.cell;
      goal_.commands.push_back("unlock " + key);
      return goal_;
    }
    const int exit = stepInto(move.from, move.cell);
    // "move DIR" reads its whole line, so the door's question gets the "y".
    goal_.commands.insert(
        goal_.commands.end(),
        {std::string("move ") + DIRECTIONS[static_cast<std::size_t>(exit)].word, "y", key});
    return goal_;
  }

  Goal bringGems() {
    walkTo(puzzle::kStart);
    std::vector<std::string> gems;
    for (std::size_t gem = 0; gem < GEM_NAMES.size(); ++gem) {
      if (lyingOnStart(static_cast<int>(gem))) continue;
      for (const puzzle::BoardItem& item : board_.items) {
        if (item.carried && item.gem == static_cast<int>(gem)) {
          gems.push_back(item.name);
          goal_.commands.push_back("drop " + item.name);
          break;
        }
      }
    }
    goal_.words = "bring the " + Series(gems) + " to " + puzzle::ThePlace(board_, puzzle::kStart);
    return goal_;
  }

  bool lyingOnStart(int gem) const {
    const std::vector<int>& floor = board_.at(puzzle::kStart).items;
    return std::any_of(floor.begin(), floor.end(), [&](int id) {
      return board_.items[static_cast<std::size_t>(id)].gem == gem;
    });
  }

  const Board& board_;
  const Puzzle& puzzle_;
  Goal goal_;
};

std::string Directions(const std::vector<int>& exits) {
  std::vector<std::string> words;
  for (int exit : exits) words.emplace_back(DIRECTIONS[static_cast<std::size_t>(exit)].word);
  if (words.empty()) return "no step: you are there";
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
  return text;
}

// The hint of `level` for the game as the grid holds it, which can be won.
std::string HintLine(int level, std::size_t limit) {
  const Board board = puzzle::BoardNow();
  Puzzle puzzle(board);
  puzzle.explore(limit);
  const Goal goal = GoalMaker(board, puzzle).make(*puzzle.next());
  if (level == 2) {
    return "Go to: " + puzzle::ThePlace(board, goal.place) + ", by " + Directions(goal.exits) +
           ".\n";
  }
  if (level == 3) {
    std::string typed;
    for (const std::string& command : goal.commands)
      typed += (typed.empty() ? "" : " / ") + command;
    return "Type: " + typed + "\n";
  }
  return "Next: " + goal.words + ".\n";
}

}  // namespace

HintAnswer AskHint(const HintQuestion& question) {
  const std::string world =
      question.dir ? *question.dir : dusk_defaultWorld("", dusk_installedWorld());
  DuskArgs args;
  args.keep = DuskArgs::Keep::Continue;
  args.journal = question.journal;
  args.worldDir = question.dir;
  const DuskKeptGame kept = dusk_keptGame(args, world);
  HintAnswer answer;
  if (!kept.refused.empty()) {
    answer.status = kExitUsage;
    answer.err = kept.refused;
    return answer;
  }
  answer.err = kept.note;
  std::string typed;
  for (const std::string& turn : kept.turns) typed += turn;
  Course course;
  std::string hint;
  rngSetSource({});
  {
    const ConsoleCapture console(typed);
    dusk_release();  // dusk_init makes every list afresh
    rngRestart();
    dusk_init(world);
    {
      DuskGame game;
      course = Follow(game, kept.turns, question.maxSituations);
      if (course.now == Standing::kWinnable)
        hint = HintLine(question.level, question.maxSituations);
    }
    dusk_end();
  }
  dusk_release();
  switch (course.now) {
    case Standing::kWinnable:
      answer.status = kHintWinnable;
      answer.out = "This game can still be won.\n" + hint + std::string(kFights);
      break;
    case Standing::kLost: {
      answer.status = kHintLost;
      if (course.lostAt == 0) {
        answer.out = "This game cannot be won from its start: " + course.why + ".\n";
        break;
      }
      const std::string& turn = kept.turns[course.lostAt - 1];
      const std::size_t commands = kept.turns.size() + (kept.quit ? 1 : 0);
      const std::size_t back = commands - course.lastWinnable.value_or(0);
      answer.out = "This game can no longer be won: command " + std::to_string(course.lostAt) +
                   " (" + AsTyped(turn) + ") left " + course.why +
                   ".\nTo go back to the last point where it could, type: " +
                   dusk_undoCommand(back, question.journal, question.dir) + "\n";
      break;
    }
    case Standing::kUndecided:
      answer.status = kHintUndecided;
      answer.out = "Cannot tell whether this game can still be won: the search stopped at " +
                   Plural(question.maxSituations, "situation", "situations") + ".\n";
      break;
  }
  return answer;
}

int HintMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ReadResult read = ReadCommandLine(kHintCommand, args, out, err);
  if (!read.line) return read.status;
  const CommandLine& line = *read.line;
  HintQuestion question;
  if (!line.dir.empty()) question.dir = line.dir;
  if (line.has("--journal")) question.journal = line.options.find("--journal")->second;
  if (line.has("--level")) {
    const std::string& level = line.options.find("--level")->second;
    if (level != "1" && level != "2" && level != "3") {
      return RefuseCommandLine(kHintCommand, "--level needs 1, 2 or 3, not '" + level + "'", err);
    }
    question.level = level[0] - '0';
  }
  const HintAnswer answer = AskHint(question);
  out << answer.out << std::flush;
  err << answer.err << std::flush;
  return answer.status;
}

}  // namespace authoring
