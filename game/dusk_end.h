// Tear-down: releases the world.
#pragma once

// Empties every room and the inventory, then releases the item lists
// themselves. Gives the player's tear-down result, which is the exit status:
// 1 when the inventory held at least one item, 0 when it was empty.
int dusk_end();
