#include "authoring/solve.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "authoring/command.h"
#include "authoring/model.h"
#include "authoring/solve_board.h"
#include "authoring/solve_proof.h"
#include "authoring/solve_puzzle.h"
#include "authoring/solve_replay.h"
#include "authoring/solve_search.h"

namespace authoring {

namespace {

using solver::Board;

constexpr std::size_t kProofTurns = 2000000;

// Why the world cannot be loaded at all, or "".
std::string Unreadable(const std::string& dir, const Model& model) {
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

std::string EnemiesIn(const Board& board, int room) {
  return solver::EnemyNames(board, board.at(room).enemies);
}

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// When every route's first fight is the same one, it starts the same way in
// every game: if it is lost whatever the player does, the world is lost.
std::string FirstFightLost(const Board& board, solver::Draws& draws, const SolveLimits& limits) {
  solver::Puzzle puzzle(board);
  const solver::Puzzle::Exploration before = puzzle.explore(limits.puzzleSituations, true);
  if (before.verdict != solver::Puzzle::Verdict::kUnwinnable || before.firstFights.size() != 1) {
    return "";
  }
  const int room = before.firstFights.front();
  int weapons = 0;
  int food = 0;
  for (int id : before.itemsBefore) {
    const int type = board.items[static_cast<std::size_t>(id)].type;
    if (board.items[static_cast<std::size_t>(id)].origin == room)
      continue;  // counted as on the floor
    weapons += type == ITEM_WEAPON ? 1 : 0;
    food += (type == ITEM_FOOD || type == ITEM_DRINK) ? 1 : 0;
  }
  const solver::FightProof proof =
      solver::ProveFirstFightLost(board, draws, room, weapons, food, kProofTurns);
  if (!proof.lost) return "";
  const std::string kit = std::to_string(FULL_HEALTH) + " health, " +
                          Counted(static_cast<std::size_t>(weapons), "weapon", "weapons") +
                          " and " +
                          (food == 0 ? std::string("nothing")
                                     : Counted(static_cast<std::size_t>(food), "thing", "things")) +
                          " to eat or drink";
  const std::string how = proof.turns == 0 ? "its first attack, as the player comes in, is fatal"
                                           : "every way of fighting it loses (" +
                                                 std::to_string(proof.turns) + " turns tried)";
  return EnemiesIn(board, room) + " in " + solver::PlaceName(board, room) +
         " cannot be beaten: every way to the " + TAPE_NAME +
         " passes it as the first fight, which "
         "therefore goes the same way in every game, and with " +
         kit + " at most, " + how;
}

std::string Undecided(const Board& board, const solver::SearchReport& report, bool puzzleTooBig) {
  std::string text =
      std::string("no winning route was found ") +
      (report.exhausted ? "(every route the search knows was tried: " : "within the limits (") +
      Counted(report.situations, "step", "steps") + " in " +
      std::to_string(static_cast<long>(report.seconds * 1000)) + " ms, " +
      Counted(report.turns, "turn", "turns") + " simulated";
  if (report.replays > 0) {
    text += ", " + Counted(report.replays, "candidate script", "candidate scripts") +
            " replayed in the game, " + std::to_string(report.replaysLost) + " of them lost";
  }
  text += ")";
  if (puzzleTooBig) text += "; the world has too many situations to rule out a dead end";
  std::vector<std::string> fights;
  for (const solver::FightTally& tally : report.fights) {
    if (fights.size() == 3) break;
    const std::string who =
        EnemiesIn(board, tally.cell) + " in " + solver::PlaceName(board, tally.cell);
    if (tally.won == 0) {
      fights.push_back("the fight with " + who + " was never won (" +
                       Counted(static_cast<std::size_t>(tally.tried), "try", "tries") +
                       ", with up to " + std::to_string(tally.mostHealth) + " health)");
    } else {
      fights.push_back("the fight with " + who + " was won " + std::to_string(tally.won) + " of " +
                       std::to_string(tally.tried) + " times");
    }
  }
  for (const std::string& fight : fights) text += "; " + fight;
  return text;
}

}  // namespace

Solution SolveWorld(const std::string& dir, const SolveLimits& limits) {
  const auto started = std::chrono::steady_clock::now();
  Solution solution;
  const auto finish = [&] {
    solution.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return solution;
  };
  const Model model = LoadModel(dir);
  solution.reason = Unreadable(dir, model);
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
  if (explored.verdict == solver::Puzzle::Verdict::kUnwinnable) {
    solution.status = kExitUnwinnable;
    solution.reason = puzzle.reason();
    return finish();
  }
  const bool guided = explored.verdict == solver::Puzzle::Verdict::kWinnable;
  const solver::Verifier verify = [&dir](const std::string& script) {
    const solver::Replay replay = solver::ReplayScript(dir, script);
    return replay.escaped && !replay.inputLeft;
  };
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
    for (const solver::PlanStep& step : report.steps) {
      solution.plan.insert(solution.plan.end(), step.words.begin(), step.words.end());
    }
    return finish();
  }
  if (guided) solution.reason = FirstFightLost(board, draws, limits);
  if (!solution.reason.empty()) {
    solution.status = kExitUnwinnable;
    return finish();
  }
  solution.status = kExitUndecided;
  solution.reason = Undecided(board, report, !guided);
  return finish();
}

constexpr const char* kSolveUsage =
    "usage: duskmire-world solve [--explain] [--stats] [--max-steps N] [--max-seconds S] [DIR]\n"
    "  --explain        the plan in words on standard error\n"
    "  --stats          how much was searched, on standard error\n"
    "  --max-steps N    give up (status 3) after N route steps\n"
    "  --max-seconds S  give up (status 3) after S seconds\n";

int SolveMain(const std::vector<std::string>& args) {
  std::optional<std::string> dir;
  bool explain = false;
  bool stats = false;
  SolveLimits limits;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool valued = arg == "--max-steps" || arg == "--max-seconds";
    if (arg == "--help" || arg == "-h") {
      std::cout << kSolveUsage;
      return kExitClean;
    }
    if (valued) {
      const std::string value = i + 1 < args.size() ? args[++i] : "";
      char* end = nullptr;
      const double number = std::strtod(value.c_str(), &end);
      if (end == value.c_str() || *end != '\0' || number <= 0) {
        std::cerr << "duskmire-world solve: " << arg << " needs a positive number\n" << kSolveUsage;
        return kExitUsage;
      }
      if (arg == "--max-steps") limits.routeSituations = static_cast<std::size_t>(number);
      if (arg == "--max-seconds") limits.seconds = number;
    } else if (arg == "--explain") {
      explain = true;
    } else if (arg == "--stats") {
      stats = true;
    } else if (arg.starts_with("-") || dir) {
      std::cerr << kSolveUsage;
      return kExitUsage;
    } else {
      dir = arg;
    }
  }
  const Solution solution = SolveWorld(dir.value_or(""), limits);
  std::string where = dir.value_or(".");
  while (where.size() > 1 && where.back() == '/') where.pop_back();
  if (stats) {
    std::cerr << "solve: " << solution.puzzleSituations + solution.routeSituations
              << " situations explored (" << solution.puzzleSituations << " of the puzzle, "
              << solution.routeSituations << " route steps), " << solution.turns
              << " turns simulated, " << solution.replays << " scripts replayed, "
              << static_cast<long>(solution.seconds * 1000) << " ms\n";
  }
  switch (solution.status) {
    case kExitSolved:
      std::cout << solution.script << std::flush;
      if (explain) {
        for (std::size_t i = 0; i < solution.plan.size(); ++i) {
          std::cerr << i + 1 << ". " << solution.plan[i] << "\n";
        }
        std::cerr << "Checked: the game, fed these commands, plays its ending.\n";
      }
      break;
    case kExitUnwinnable:
      std::cerr << "duskmire-world solve: " << where << " cannot be won: " << solution.reason
                << "\n";
      break;
    case kExitUndecided:
      std::cerr << "duskmire-world solve: " << where << ": undecided: " << solution.reason << "\n";
      break;
    default:
      std::cerr << "duskmire-world solve: " << solution.reason << "\n";
      break;
  }
  return solution.status;
}

}  // namespace authoring
