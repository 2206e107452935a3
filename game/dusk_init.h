// Start-up: builds the world from the four data files in the working
// directory and creates the player.
#pragma once

// Always 0; a data file that cannot be opened simply loads nothing.
int dusk_init();
