// Tear-down: releases the world.
#pragma once

// The player's tear-down result, which is the exit status: 1 when the
// inventory held at least one item, 0 when it was empty. The rooms and the
// player are emptied but keep their item lists, so the world stays usable.
int dusk_end();

// Releases the item lists themselves, which otherwise live as long as the
// program: the last step before exit, so that a leak check finds nothing
// left. Rooms and player have no lists afterwards.
void dusk_release();
