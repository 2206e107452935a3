#include "authoring/solve/dead_ends.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/cli/words.h"
#include "authoring/model/model.h"
#include "authoring/solve/board.h"
#include "authoring/solve/replay.h"
#include "authoring/solve/search.h"
#include "puzzle/puzzle.h"
#include "puzzle/standing.h"

namespace authoring {

namespace {

// Why the search for a dead end's script stopped without one.
std::string Missed(const solver::SearchReport& report, const solver::SearchLimits& limits) {
  const std::string tried = Plural(report.situations, "route step", "route steps") + " in " +
                            std::to_string(static_cast<long>(report.seconds * 1000)) + " ms";
  if (report.exhausted) return tried + ", every route the search knows tried";
  if (report.situations >= limits.maxSituations) return tried + ", the limit of steps reached";
  return tried + ", the time allowed used up";
}

}  // namespace

DeadEnds FindDeadEnds(const std::string& dir, const SolveLimits& limits) {
  const auto started = std::chrono::steady_clock::now();
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  DeadEnds found;
  const Model model = LoadModel(dir);
  found.reason = UnreadableWorld(dir, model);
  if (!found.reason.empty()) {
    found.status = kExitUnreadable;
    found.seconds = elapsed();
    return found;
  }
  const solver::Board board = solver::MakeBoard(model, solver::CountLoadDraws(dir));
  solver::Puzzle puzzle(board);
  const solver::Puzzle::Exploration explored = puzzle.explore(limits.puzzleSituations);
  found.puzzleSituations = explored.situations;
  switch (explored.verdict) {
    case solver::Puzzle::Verdict::kTooBig:
      found.status = kExitUndecided;
      found.reason = Plural(limits.puzzleSituations, "situation", "situations") + " of the puzzle";
      found.seconds = elapsed();
      return found;
    case solver::Puzzle::Verdict::kUnwinnable:
      found.status = kExitUnwinnable;
      found.cannotBeWon = true;
      found.reason = puzzle.reason();
      found.seconds = elapsed();
      return found;
    case solver::Puzzle::Verdict::kWinnable:
      break;
  }
  // A script counts when the game reads every command of it as written and,
  // with the player alive at its end, can no longer be won.
  const solver::TurnsVerifier verify = [&dir](const std::vector<std::string>& turns) {
    std::string script;
    for (const std::string& turn : turns) script += turn;
    const solver::Replay replay = solver::ReplayScript(dir, script, true);
    return replay.ending == DuskEnding::Quit && replay.turns == turns &&
           replay.standing.standing == puzzle::Standing::kLost;
  };
  solver::Draws draws;
  for (const solver::Puzzle::DeadEnd& end : puzzle.deadEnds()) {
    DeadEndFound told;
    told.words = end.words;
    solver::SearchLimits searchLimits;
    searchLimits.maxSituations = limits.routeSituations;
    searchLimits.maxSeconds = std::max(0.0, limits.seconds - elapsed());
    const solver::SearchReport report =
        solver::SearchDeadEnd(board, draws, puzzle, end, verify, searchLimits);
    found.routeSituations += report.situations;
    found.turns += report.turns;
    found.replays += report.replays;
    if (report.found) {
      told.turns = solver::TurnsOf(board, report.steps);
    } else {
      told.missed = Missed(report, searchLimits);
    }
    found.ends.push_back(std::move(told));
  }
  found.status = found.ends.empty() ? kExitClean : kExitFindings;
  found.seconds = elapsed();
  return found;
}

int ReportDeadEnds(const std::string& dir, const SolveLimits& limits, bool stats, std::ostream& out,
                   std::ostream& err) {
  const DeadEnds found = FindDeadEnds(dir, limits);
  const std::string where = dir.empty() ? "." : dir;
  if (found.status == kExitUnreadable) {
    err << "duskmire-world solve: " << found.reason << "\n";
    return found.status;
  }
  if (found.cannotBeWon) {
    err << "duskmire-world solve: " << where << " cannot be won: " << found.reason << "\n";
    return found.status;
  }
  for (std::size_t n = 0; n < found.ends.size(); ++n) {
    const DeadEndFound& end = found.ends[n];
    out << "dead end " << n + 1 << ": " << end.words << "\n";
    if (end.turns.empty()) out << "  (no script found within the limits)\n";
    for (const std::string& turn : end.turns) {
      std::istringstream lines(turn);
      for (std::string line; std::getline(lines, line);) out << "  " << line << "\n";
    }
    out << "\n";
  }
  out << std::flush;
  if (stats) {
    err << SearchFigures(found.puzzleSituations, found.routeSituations, found.turns, found.replays,
                         found.seconds)
        << "\n";
  }
  for (std::size_t n = 0; n < found.ends.size(); ++n) {
    if (!found.ends[n].missed.empty()) {
      err << "duskmire-world solve: no script into dead end " << n + 1 << " was found ("
          << found.ends[n].missed << ")\n";
    }
  }
  if (found.status == kExitUndecided) {
    err << "the search stopped at " << found.reason << "\n";
  } else if (found.ends.empty()) {
    err << "no dead ends found\n";
  } else {
    err << Plural(found.ends.size(), "dead end", "dead ends") << " found\n";
  }
  return found.status;
}

}  // namespace authoring
