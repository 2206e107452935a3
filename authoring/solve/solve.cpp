/*
 * Takes a world folder from the command line to a winning script, or to a reason why there is
 * none. SolveMain turns the options into SolveLimits, and SolveWorld then works in stages: load
 * the model, explore the puzzle, search for a route, and, when that fails, try to prove the first
 * fight lost. The first stage that settles the matter fills in the Solution and returns. The route
 * search and the fight proof share one board and one set of draws. SolveMain prints the result and
 * returns its status.
 */
#include "authoring/solve/solve.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "authoring/cli/command.h"
#include "authoring/cli/words.h"
#include "authoring/model/model.h"
#include "authoring/solve/board.h"
#include "authoring/solve/dead_ends.h"
#include "authoring/solve/proof.h"
#include "authoring/solve/replay.h"
#include "authoring/solve/search.h"
#include "puzzle/puzzle.h"

namespace authoring {

std::string UnreadableWorld(const std::string& dir, const Model& model) {
  // With an error code passed in, is_directory returns false on a failed lookup instead of
  // throwing.
  std::error_code error;
  const std::string folder = dir.empty() ? "." : dir;
  if (!std::filesystem::is_directory(folder, error)) return folder + ": no such folder";
  std::vector<std::string> files = model.missingFiles;
  files.insert(files.end(), model.unreadableFiles.begin(), model.unreadableFiles.end());
  if (files.empty()) return "";
  std::string text;
  for (const std::string& file : files) text += (text.empty() ? "" : ", ") + file;
  return folder + ": cannot read " + text;
}

// Milliseconds are cut, not rounded: 1.2345 seconds prints as 1234 ms.
std::string SearchFigures(std::size_t puzzleSituations, std::size_t routeSituations,
                          std::size_t turns, std::size_t replays, double seconds) {
  return "solve: " + Plural(puzzleSituations + routeSituations, "situation", "situations") +
         " explored (" + std::to_string(puzzleSituations) + " of the puzzle, " +
         Plural(routeSituations, "route step", "route steps") + "), " +
         Plural(turns, "turn", "turns") + " simulated, " + Plural(replays, "script", "scripts") +
         " replayed, " + std::to_string(static_cast<long>(seconds * 1000)) + " ms";
}

namespace {

using solver::Board;

std::string EnemiesIn(const Board& board, int room) {
  return solver::EnemyNames(board, board.at(room).enemies);
}

// When every route's first fight is the same one, it starts the same way in
// every game: if it is lost whatever the player does, the world is lost.
std::string FirstFightLost(const Board& board, solver::Draws& draws, const SolveLimits& limits) {
  // SolveWorld calls this only after its own exploration found this board winnable, so an
  // unwinnable verdict here comes from the stricter exploration asked for by the second argument.
  solver::Puzzle puzzle(board);
  const solver::Puzzle::Exploration before = puzzle.explore(limits.puzzleSituations, true);
  // With two possible first fights, losing one would prove nothing, as the player could take the
  // other. An empty result means "not proven", never "can be won".
  if (before.verdict != solver::Puzzle::Verdict::kUnwinnable || before.firstFights.size() != 1) {
    return "";
  }
  const int room = before.firstFights.front();
  // What the player can bring: the items of the rooms walked before any
  // fight (never those of a room with enemies, whose floor the proof counts).
  int weapons = 0;
  // Food and drink share one count: one item of each gives 2. Other item types are left out of the
  // kit.
  int food = 0;
  for (int id : before.itemsBefore) {
    const int type = board.items[static_cast<std::size_t>(id)].type;
    weapons += type == ITEM_WEAPON ? 1 : 0;
    food += (type == ITEM_FOOD || type == ITEM_DRINK) ? 1 : 0;
  }
  const solver::FightProof proof =
      solver::ProveFirstFightLost(board, draws, room, weapons, food, limits.proofTurns);
  // Anything short of a proven loss gives no reason, which leaves the world undecided in
  // SolveWorld.
  if (!proof.lost) return "";
  const std::string kit =
      std::to_string(FULL_HEALTH) + " health, " + Plural(weapons, "weapon", "weapons") + " and " +
      (food == 0 ? std::string("nothing") : Plural(food, "thing", "things")) + " to eat or drink";
  const std::string how = proof.turns == 0 ? "its first attack, as the player comes in, is fatal"
                                           : "every way of fighting it loses (" +
                                                 std::to_string(proof.turns) + " turns tried)";
  return EnemiesIn(board, room) + " in " + solver::PlaceName(board, room) +
         " cannot be beaten: every way to the " + TAPE_NAME +
         " passes it as the first fight, which "
         "therefore goes the same way in every game, and with " +
         kit + " at most, " + how;
}

}  // namespace

Solution SolveWorld(const std::string& dir, const SolveLimits& limits) {
  const auto started = std::chrono::steady_clock::now();
  Solution solution;
  // Each return goes through this, so the time is taken at the moment of leaving, whichever stage
  // ends the work. The lambda returns a copy, not a reference to the local.
  const auto finish = [&] {
    solution.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return solution;
  };
  const Model model = LoadModel(dir);
  solution.reason = UnreadableWorld(dir, model);
  if (!solution.reason.empty()) {
    solution.status = kExitUnreadable;
    return finish();
  }
  // The loader's random placements draw first in every game; the count says
  // where the fights' numbers start.
  const Board board = solver::MakeBoard(model, solver::CountLoadDraws(dir));
  solver::Draws draws;

  solver::Puzzle puzzle(board);
  const solver::Puzzle::Exploration explored = puzzle.explore(limits.puzzleSituations);
  solution.puzzleSituations = explored.situations;
  // Fights can only make a world harder, so a puzzle without a solution needs no route search.
  if (explored.verdict == solver::Puzzle::Verdict::kUnwinnable) {
    solution.status = kExitUnwinnable;
    solution.reason = puzzle.reason();
    return finish();
  }
  // False when the exploration reached neither verdict. The search then runs without a guide, the
  // first-fight proof is skipped, and NoRouteReason is told that the puzzle was too big.
  const bool guided = explored.verdict == solver::Puzzle::Verdict::kWinnable;
  const solver::Verifier verify = [&dir](const std::string& script) {
    const solver::Replay replay = solver::ReplayScript(dir, script);
    // Winning is not enough: a script with input left over after the ending is turned down too.
    return replay.ending == DuskEnding::Won && !replay.inputLeft;
  };
  // The turns per fight are not the caller's to set and keep their default of 3000.
  solver::SearchLimits searchLimits;
  searchLimits.maxSituations = limits.routeSituations;
  searchLimits.maxSeconds = limits.seconds;
  const solver::SearchReport report =
      solver::SearchRoute(board, draws, guided ? &puzzle : nullptr, verify, searchLimits);
  solution.routeSituations = report.situations;
  solution.turns = report.turns;
  solution.replays = report.replays;
  if (report.found) {
    solution.status = kExitSolved;
    solution.script = solver::ScriptOf(board, report.steps);
    // The plan is flattened to sentences: steps with two and one sentences give three plan lines,
    // which --explain numbers 1 to 3.
    for (const solver::PlanStep& step : report.steps) {
      solution.plan.insert(solution.plan.end(), step.words.begin(), step.words.end());
    }
    return finish();
  }
  // The reason is still empty here, since an unreadable or unwinnable world has already returned.
  // The test below therefore sees only what the proof wrote.
  if (guided) solution.reason = FirstFightLost(board, draws, limits);
  if (!solution.reason.empty()) {
    solution.status = kExitUnwinnable;
    return finish();
  }
  // This holds even when the search ran out of routes, because it tries only some of the possible
  // ways to play.
  solution.status = kExitUndecided;
  solution.reason = solver::NoRouteReason(board, report, !guided);
  return finish();
}

// The value of --max-steps or --max-seconds: a positive number, or none.
std::optional<double> PositiveNumber(const std::string& value) {
  char* end = nullptr;
  const double number = std::strtod(value.c_str(), &end);
  // Refuses text without a number, text after the number ("5x"), zero and negatives. Written as
  // !(number > 0), the test also catches NaN, which number <= 0 would let through.
  if (end == value.c_str() || *end != '\0' || !(number > 0)) return std::nullopt;
  return number;
}

int SolveMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ReadResult read = ReadCommandLine(kSolveCommand, args, out, err);
  // Without a parsed line there is nothing to solve, and the reader's own status is passed on.
  if (!read.line) return read.status;
  const CommandLine& line = *read.line;
  SolveLimits limits;
  for (const auto& [option, value] : line.options) {
    if (option != "--max-steps" && option != "--max-seconds") continue;
    const std::optional<double> number = PositiveNumber(value);
    if (!number) {
      return RefuseCommandLine(kSolveCommand,
                               option + " needs a positive number, not '" + value + "'", err);
    }
    if (option == "--max-steps") limits.routeSituations = static_cast<std::size_t>(*number);
    if (option == "--max-seconds") limits.seconds = *number;
  }
  const bool explain = line.has("--explain");
  const bool stats = line.has("--stats");
  // Listing dead ends replaces solving: it uses the same limits but returns before SolveWorld is
  // called.
  if (line.has("--dead-ends")) {
    if (explain) {
      return RefuseCommandLine(kSolveCommand, "--explain does not go with --dead-ends", err);
    }
    return ReportDeadEnds(line.dir, limits, stats, out, err);
  }
  const Solution solution = SolveWorld(line.dir, limits);
  const std::string where = line.dir.empty() ? "." : line.dir;
  // The figures are printed for every status and go to the error stream, so that standard output
  // holds nothing but the script.
  if (stats) {
    err << SearchFigures(solution.puzzleSituations, solution.routeSituations, solution.turns,
                         solution.replays, solution.seconds)
        << "\n";
  }
  switch (solution.status) {
    case kExitSolved:
      // Written exactly as built, with no newline added, because these are the bytes to type. The
      // flush sends the script out before the plan is printed.
      out << solution.script << std::flush;
      if (explain) {
        for (std::size_t i = 0; i < solution.plan.size(); ++i) {
          err << i + 1 << ". " << solution.plan[i] << "\n";
        }
        err << "Checked: the game, fed these commands, plays its ending.\n";
      }
      break;
    case kExitUnwinnable:
      err << "duskmire-world solve: " << where << " cannot be won: " << solution.reason << "\n";
      break;
    case kExitUndecided:
      err << "duskmire-world solve: " << where << ": undecided: " << solution.reason << "\n";
      break;
    // An unreadable world lands here. Its reason already starts with the folder, as in "DIR: no
    // such folder", so the folder is not printed again.
    default:
      err << "duskmire-world solve: " << solution.reason << "\n";
      break;
  }
  return solution.status;
}

}  // namespace authoring
