// The switch file, "switches3.dat": unlock and warp switches and their
// targets.
#pragma once

class InStream;

// Loads the file. 1 after the last warp-switch line; 0 when given no stream
// or when the file breaks its format: loading stops there and the switches
// placed before stay. A line whose room lies off the grid is skipped and a
// name is cut to 30 characters; both are told on standard error with the
// file's name and the line. A refused target is told by its setter and the
// switch keeps the target of the line before.
int SwitchesReader(InStream* stream);
