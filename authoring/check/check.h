// `duskmire-world check`: every mistake in a world, one finding a line, in
// the form editors and CI logs read: "DIR/rooms1.dat:12: error: ...".
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/cli/command.h"
#include "authoring/model/model.h"

namespace authoring {

inline constexpr Option kCheckOptions[] = {
    {"--werror", "", "a warning not accepted in DIR/accepted-warnings.txt fails the check"},
    {"--all", "",
     "list every finding, also those that may only follow from a file that stopped loading"},
};
inline constexpr Command kCheckCommand{
    "check", "load the world in DIR and list every mistake found", kCheckOptions};

enum class Severity { kError, kWarning, kNote };

// Every kind of warning has a name, shown at the end of its line as compilers
// do ("... [one-way-exit]"), by which a world's acceptance file accepts one
// that is meant (authoring/accept.h). The names stay as they are once given.
namespace warning {
inline constexpr std::string_view kCrLf = "crlf-line-ends";
inline constexpr std::string_view kTextCut = "text-cut";
inline constexpr std::string_view kNamedAgain = "named-again";
inline constexpr std::string_view kOneWayExit = "one-way-exit";
inline constexpr std::string_view kUnreachableRoom = "unreachable-room";
inline constexpr std::string_view kUnlocksUnlockedRoom = "unlocks-unlocked-room";
inline constexpr std::string_view kReplacedSwitch = "replaced-switch";
inline constexpr std::string_view kMissingGem = "missing-gem";
inline constexpr std::string_view kUnreachableGem = "unreachable-gem";
inline constexpr std::string_view kStuckRoom = "stuck-room";
inline constexpr std::string_view kEnemyAtStart = "enemy-at-start";
inline constexpr std::string_view kRangeMostlyRock = "range-mostly-rock";
inline constexpr std::string_view kUnusedAcceptance = "unused-acceptance";
inline constexpr std::string_view kDeadEnd = "dead-end";
inline constexpr std::string_view kExitsDisagree = "exits-disagree";
inline constexpr std::string_view kHitPercentage = "hit-percentage";
inline constexpr std::string_view kDescriptionLineEnd = "description-line-end";
inline constexpr std::string_view kNotAKey = "not-a-key";
// Every name; docs/world-files.md lists each with its warning.
inline constexpr std::string_view kAll[] = {kCrLf,
                                            kTextCut,
                                            kNamedAgain,
                                            kOneWayExit,
                                            kUnreachableRoom,
                                            kUnlocksUnlockedRoom,
                                            kReplacedSwitch,
                                            kMissingGem,
                                            kUnreachableGem,
                                            kStuckRoom,
                                            kEnemyAtStart,
                                            kRangeMostlyRock,
                                            kUnusedAcceptance,
                                            kDeadEnd,
                                            kExitsDisagree,
                                            kHitPercentage,
                                            kDescriptionLineEnd,
                                            kNotAKey};
}  // namespace warning

struct Finding {
  // Not an aggregate, so that a finding written {severity, origin, text}
  // leaves the fields after it at their defaults without a warning.
  Finding(Severity kind = Severity::kError, Origin where = {}, std::string words = "",
          std::string warningName = "")
      : severity(kind),
        origin(std::move(where)),
        text(std::move(words)),
        name(std::move(warningName)) {}

  Severity severity = Severity::kError;
  Origin origin;  // no file: the world as a whole
  std::string text;
  std::string name;       // a warning's name (warning::k...); "" for errors and notes
  bool accepted = false;  // a warning the world's acceptance file accepts: not counted
};

// What becomes of the findings that may only follow from a file that stopped
// loading (rooms never loaded, keys never read): one note counts them after
// the loader's report of the stop, or they are listed as any other.
enum class Fallout { kFolded, kListed };

// How many situations of the puzzle (puzzle/puzzle.h) check explores at most
// to find the dead ends and whether the world can be won at all. The shipped
// world has 76; this many take about a third of a second, which only worlds
// of many locks pay, and the studio checks after every change.
inline constexpr std::size_t kCheckSituations = 50000;

// Every finding about the model: first, for each file that stopped loading,
// the slip that stopped it where one is known (authoring/cause.h); then what
// the loaders told, in the order told; then the checks of the world's
// meaning, each followed by its notes.
std::vector<Finding> CheckWorld(const Model& model, Fallout fallout = Fallout::kFolded,
                                std::size_t puzzleSituations = kCheckSituations);

// One finding as a line: "DIR/rooms1.dat:12: error: text" ("rooms1.dat:12:
// ..." when DIR is the working directory, given as ""); a warning ends in
// its name, "... [one-way-exit]", and an accepted one is a note:
// "DIR/rooms1.dat:12: note: accepted: text [one-way-exit]".
std::string FormatFinding(const std::string& dir, const Finding& finding);

// The last line: "2 errors, 1 warning", and "(3 accepted)" after it when
// the acceptance file accepted warnings.
std::string Summary(const std::vector<Finding>& findings);

// `check [--werror] [--all] [DIR]`, with the acceptances of DIR's acceptance
// file: 0 no error, 1 an error (with --werror also a warning not accepted), 2
// DIR or a data file cannot be read at all. The findings and their summary go
// to `out`, a wrong command line to `err`.
int CheckMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace authoring
