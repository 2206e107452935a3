// The enemy file, "enemies3.dat": the kinds of enemy and where copies of
// them stand, at fixed cells or drawn at random within a rectangle.
#pragma once

class InStream;

// Loads the whole file. 1 at its end, 0 when given no stream.
int EnemiesReader(InStream* stream);
