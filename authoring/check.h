// `duskmire-world check`: every mistake in a world, one finding a line, in
// the form editors and CI logs read: "DIR/rooms1.dat:12: error: ...".
#pragma once

#include <string>
#include <vector>

#include "authoring/command.h"
#include "authoring/model.h"

namespace authoring {

inline constexpr Option kCheckOptions[] = {
    {"--werror", "", "a warning fails the check as an error does (exit status 1)"},
    {"--all", "",
     "list every finding, also those that may only follow from a file that stopped loading"},
};
inline constexpr Command kCheckCommand{
    "check", "load the world in DIR and list every mistake found", kCheckOptions};

enum class Severity { kError, kWarning, kNote };

struct Finding {
  Severity severity = Severity::kError;
  Origin origin;  // no file: the world as a whole
  std::string text;
};

// What becomes of the findings that may only follow from a file that stopped
// loading (rooms never loaded, keys never read): one note counts them after
// the loader's report of the stop, or they are listed as any other.
enum class Fallout { kFolded, kListed };

// Every finding about the model: first, for each file that stopped loading,
// the slip that stopped it where one is known (authoring/cause.h); then what
// the loaders told, in the order told; then the checks of the world's
// meaning, each followed by its notes.
std::vector<Finding> CheckWorld(const Model& model, Fallout fallout = Fallout::kFolded);

// One finding as a line: "DIR/rooms1.dat:12: error: text" ("rooms1.dat:12:
// ..." when DIR is the working directory, given as "").
std::string FormatFinding(const std::string& dir, const Finding& finding);

// The last line: "2 errors, 1 warning".
std::string Summary(const std::vector<Finding>& findings);

// `check [--werror] [--all] [DIR]`: 0 no error, 1 an error (with --werror also a
// warning), 2 DIR or a data file cannot be read at all.
int CheckMain(const std::vector<std::string>& args);

}  // namespace authoring
