// `duskmire-world check`: every mistake in a world, one finding a line, in
// the form editors and CI logs read: "DIR/file:line: error: ...".
#pragma once

#include <string>
#include <vector>

#include "tools/world/model.h"

namespace authoring {

enum class Severity { kError, kWarning, kNote };

struct Finding {
  Severity severity = Severity::kError;
  Origin origin;  // file "" for the world as a whole
  std::string text;
};

// Every finding about the model, in the order they are listed: the loaders'
// reports first, then the checks of the world's meaning.
std::vector<Finding> CheckWorld(const Model& model);

// One finding as a line: "DIR/rooms1.dat:12: error: text".
std::string FormatFinding(const std::string& dir, const Finding& finding);

// `check [--werror] [DIR]`.
int CheckMain(const std::vector<std::string>& args);

}  // namespace authoring
