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
#include <string_view>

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
// The cell the switch's job works on: the room it unlocks or the cell it warps
// the player to. 1 and the cell in (x, y); 0 for a switch without a target,
// which does nothing when thrown.
int swGetTarget(const Switch* sw, std::int32_t* x, std::int32_t* y);
// Runs the job of a switch that is on, on its target whatever is there: an
// unlock opens the room of that cell, a warp puts the player on it. The
// switch is off again afterwards and can be thrown again.
int swDoJob(Switch* sw);
// Unlocks the room of cell (x, y) and says so: its title, then
// SW_UNLOCKED_TEXT (or, when it was not locked, "... has already been
// unlocked!").
inline constexpr std::string_view SW_UNLOCKED_TEXT = " has been unlocked!";
int swUnlockRoom(std::int32_t x, std::int32_t y);
// Puts the player on cell (x, y), whatever is there.
int swWarp(std::int32_t x, std::int32_t y);
