// Line editing for a player at a terminal.
//
// Each line of standard input is read with libedit: the usual editing keys,
// and the up and down arrows recall the lines typed before in this game
// (blank lines are not kept). The game's readers get exactly the typed line
// and its line end, so they behave as with plain input.
//
// The game has already printed its prompt when it reads. The editor draws the
// text on the cursor's line again in place as its own prompt, so the prompt
// stays on screen, survives Ctrl-L and counts for the terminal's width. That is
// why the console's output streams go through this module too: it watches them
// for the text since the last line end.
#pragma once

#include <memory>
#include <optional>

#include "sys/console.h"

namespace lineedit {

struct Console {
  std::unique_ptr<ByteSource> in;  // standard input through the editor
  std::unique_ptr<OutStream> out;  // the given streams, written through
  std::unique_ptr<OutStream> err;
};

// The console with line editing when standard input and standard output are a
// terminal and the game was built with libedit; nothing otherwise (and then
// libedit is never called). `out` and `err` are the plain standard streams and
// must outlive the result.
std::optional<Console> open(OutStream& out, OutStream& err);

}  // namespace lineedit
