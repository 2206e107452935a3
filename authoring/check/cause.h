// Why a data file stopped loading: the slip its author made, at the slip's
// own line, in words that name it. A loader stops where the damage shows,
// often lines after the slip (a description left open swallows the next
// room; an item count one too high reads the next record's cell as an
// item); this module reads the file's text again, record by record as the
// loader does, and looks at the record the loader stopped in and the one
// before it for the slips authors make: a byte-order mark, a description's
// delimiter missing or stray, three exit flags, an item name of two words, a
// count that does not match the lines that follow it, a decimal comma, a
// missing count line, a placement letter neither s nor r, a switch file too
// short even for no switches.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "authoring/model/model.h"

namespace authoring {

struct Cause {
  Origin origin;     // the slip's own line
  std::string text;  // what the slip is and how to fix it
};

// The slip behind the stop of `file` (one of the four names of data/files.h)
// at `stopLine`, given the file's bytes; none when no known slip explains
// it, or when the text read again does not stop where the loader did.
std::optional<Cause> FindCause(std::string_view file, std::string_view text, int stopLine);

// The same for the file in `dir` ("" for the working directory); none when
// it cannot be read.
std::optional<Cause> FindCauseIn(const std::string& dir, const std::string& file, int stopLine);

}  // namespace authoring
