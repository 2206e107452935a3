// Switches: each does one job at a distance when thrown, unlocking a room or
// warping the player.
//
// Bad references and values are reported on standard error and leave the
// record unchanged; the jobs' texts go to standard output. swGetJob and
// swGetState give -1 for no switch. A switch that is on runs its job at the
// next swDoJob, which turns it off again. A job whose target is still -1 (no
// target) does nothing but turn the switch off.
#pragma once

#include <cstdint>

#include "world/records.h"

int swCreateSwitch(Switch* sw);
int swDestroySwitch(Switch* sw);
int swSetName(Switch* sw, const char* name);
int swGetName(const Switch* sw, char* dest);
// Accepts SW_JOB_WARP or SW_JOB_UNLOCK.
int swSetJob(Switch* sw, std::int32_t job);
int swGetJob(const Switch* sw);
// Accepts SW_OFF or SW_ON.
int swSetState(Switch* sw, std::int32_t state);
int swGetState(const Switch* sw);
// Accepts -1..49 for each (-1: no target).
int swSetUnlockXY(Switch* sw, std::int32_t x, std::int32_t y);
// Accepts 0..49 for each.
int swSetWarpXY(Switch* sw, std::int32_t x, std::int32_t y);
int swDoJob(Switch* sw);
// Unlocks the room of cell (x, y) and says so.
int swUnlockRoom(std::int32_t x, std::int32_t y);
// Puts the player on cell (x, y), whatever is there.
int swWarp(std::int32_t x, std::int32_t y);
