// One game, from the welcome banner to its end, and the ending narrative.
#pragma once

// Plays the game: each turn shows the room, lets its living enemies attack,
// reads and carries out one command, then applies the gem and tape rules.
// Ends on death, "quit" (or the end of standard input) and escape. Always 0.
int dusk_main();
// The ending: two screens, each followed by a wait for one character.
void DoEnding();
