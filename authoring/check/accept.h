// The acceptance file: warnings of `check` that a world's author means (a
// one-way door), each accepted at its file and line with a reason. It lies
// beside the four data files, may be left out, and the game never reads it.
// One acceptance a line:
//
//   rooms1.dat:175 one-way-exit  the gatehouse lets the player out, never back in
//
// the warning's file (without a folder) and line as check gives them, the
// warning's name, and the reason, which must be there. Blank lines and lines
// that start with '#' (after blanks) are skipped; a byte-order mark at the
// start and a carriage return at a line's end are allowed.
#pragma once

#include <string>
#include <vector>

#include "authoring/check/check.h"
#include "authoring/model/model.h"

class InStream;

namespace authoring {

inline constexpr const char* kAcceptanceFile = "accepted-warnings.txt";

struct Acceptance {
  Origin warning;  // the data file and line of the warning accepted
  std::string name;
  std::string reason;
  Origin origin;  // the acceptance's own line
};

struct Acceptances {
  std::vector<Acceptance> accepted;  // in the file's order
  std::vector<Finding> problems;     // an error for each line that is no acceptance
};

// The acceptances in the text of an acceptance file.
Acceptances ReadAcceptances(InStream* stream);

// The acceptance file of the world in `dir` ("" for the working directory);
// none when there is no such file.
Acceptances LoadAcceptances(const std::string& dir);

// Marks each warning that an acceptance names as accepted and puts a note
// with the reason right after it; then adds the file's problems and a
// warning (warning::kUnusedAcceptance) for each acceptance that accepts no
// warning, in the order of the file's lines.
void ApplyAcceptances(const Acceptances& acceptances, std::vector<Finding>* findings);

// Sets aside the acceptances of warnings that `shown` does not hold: with a
// file that stopped loading, what check finds is not the world as meant, so
// an acceptance is neither used nor unused until the world loads whole.
void SetAsideUnmatched(const std::vector<Finding>& shown, Acceptances* acceptances);

}  // namespace authoring
