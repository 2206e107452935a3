// The enemy file, "enemies3.dat": the kinds of enemy and where copies of
// them stand, at fixed cells or drawn at random within a rectangle.
#pragma once

class InStream;

// Loads the whole file. 1 at its end, 0 when given no stream or when a record
// breaks the format: loading stops there and what was placed before stays.
// A random record prints "Generating random enemy posisition(s)..." and
// "DONE!" on standard output around its placements. Told on standard error
// with the file's name and the line: a fixed cell off the grid (that placement
// is skipped), a range that is not 0 <= low < high <= 50 (the record places
// nothing), a rectangle without a free slot left (the copies still to place
// are dropped, drawing nothing), and a name cut to 30 characters.
int EnemiesReader(InStream* stream);
