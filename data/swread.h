// The switch file, "switches3.dat": unlock and warp switches and their
// targets.
#pragma once

class InStream;

// Loads the file. 1 after the last warp-switch line, 0 when given no stream.
int SwitchesReader(InStream* stream);
