// The room file, "rooms1.dat": every open room's cell, title, description,
// exits and lock. Cells the file does not name stay locked walls.
#pragma once

class InStream;

// Loads the whole file. 1 at its end, 0 when given no stream or when a record
// breaks the format: loading stops there and what loaded before stays. A
// record whose cell lies off the grid is skipped; an over-long title or
// description is cut to its field. Each is told on standard error with the
// file's name and the line.
int RoomReader(InStream* stream);
