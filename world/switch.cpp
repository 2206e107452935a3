#include "world/switch.h"

#include <cstring>
#include <string>

#include "sys/console.h"
#include "world/room.h"
#include "world/world.h"

namespace {

bool missingSwitch(const Switch* sw, const char* operation) {
  if (sw != nullptr) return false;
  console::complain(std::string("Invalid switch pointer passed to ") + operation + "!\n");
  return true;
}

constexpr Switch kFreshSwitch{{},           SW_OFF,       SW_JOB_UNLOCK, SW_NO_TARGET,
                              SW_NO_TARGET, SW_NO_TARGET, SW_NO_TARGET};

bool inRange(std::int32_t value, std::int32_t low) { return value >= low && value < GRID_SIZE; }

}  // namespace

int swCreateSwitch(Switch* sw) {
  if (missingSwitch(sw, "swCreateSwitch")) return 0;
  *sw = kFreshSwitch;
  return 1;
}

int swDestroySwitch(Switch* sw) {
  if (missingSwitch(sw, "swDestroySwitch")) return 0;
  *sw = kFreshSwitch;
  return 1;
}

int swSetName(Switch* sw, const char* name) {
  if (missingSwitch(sw, "swSetName")) return 0;
  if (name == nullptr) {
    console::complain("Invalid name passed to swSetName!\n");
    return 0;
  }
  SetField(sw->name, name);
  return 1;
}

int swGetName(const Switch* sw, char* dest) {
  if (missingSwitch(sw, "swGetName")) return 0;
  if (dest == nullptr) {
    console::complain("Invalid name passed to swGetName!\n");
    return 0;
  }
  std::memcpy(dest, sw->name, NAME_LEN);
  return 1;
}

int swSetJob(Switch* sw, std::int32_t job) {
  if (missingSwitch(sw, "swSetJob")) return 0;
  if (job != SW_JOB_WARP && job != SW_JOB_UNLOCK) {
    console::complain("Invalid job passed to swSetJob!\n");
    return 0;
  }
  sw->job = job;
  return 1;
}

int swGetJob(const Switch* sw) {
  if (missingSwitch(sw, "swGetJob")) return -1;
  return sw->job;
}

int swSetState(Switch* sw, std::int32_t state) {
  if (missingSwitch(sw, "swSetState")) return 0;
  if (state != SW_OFF && state != SW_ON) {
    console::complain("Invalid state passed to swSetState!\n");
    return 0;
  }
  sw->state = state;
  return 1;
}

int swGetState(const Switch* sw) {
  if (missingSwitch(sw, "swGetState")) return -1;
  return sw->state;
}

int swSetUnlockXY(Switch* sw, std::int32_t x, std::int32_t y) {
  if (missingSwitch(sw, "swSetUnlockXY")) return 0;
  if (!inRange(x, SW_NO_TARGET) || !inRange(y, SW_NO_TARGET)) {
    console::complain("Invalid coordinates passed to swSetUnlockXY!\n");
    return 0;
  }
  sw->unlockX = x;
  sw->unlockY = y;
  return 1;
}

int swSetWarpXY(Switch* sw, std::int32_t x, std::int32_t y) {
  // This report has always read "WarpkXY"; kept for whoever matches on it.
  if (sw == nullptr) {
    console::complain("Invalid switch pointer passed to swSetWarpkXY!\n");
    return 0;
  }
  if (!inRange(x, 0) || !inRange(y, 0)) {
    console::complain("Invalid coordinates passed to swSetWarpXY!\n");
    return 0;
  }
  sw->warpX = x;
  sw->warpY = y;
  return 1;
}

int swGetTarget(const Switch* sw, std::int32_t* x, std::int32_t* y) {
  if (missingSwitch(sw, "swGetTarget")) return 0;
  const bool warp = sw->job == SW_JOB_WARP;
  *x = warp ? sw->warpX : sw->unlockX;
  *y = warp ? sw->warpY : sw->unlockY;
  return OnGrid(*x, *y) ? 1 : 0;
}

int swDoJob(Switch* sw) {
  if (missingSwitch(sw, "swDoJob")) return 0;
  if (sw->state != SW_ON) return 1;
  std::int32_t x = SW_NO_TARGET;
  std::int32_t y = SW_NO_TARGET;
  if (swGetTarget(sw, &x, &y) != 0) {
    if (sw->job == SW_JOB_UNLOCK) {
      swUnlockRoom(x, y);
    } else {
      swWarp(x, y);
    }
  }
  sw->state = SW_OFF;
  return 1;
}

int swUnlockRoom(std::int32_t x, std::int32_t y) {
  if (!OnGrid(x, y)) return 1;  // a switch without a target does nothing
  Room* room = &rooms[x][y];
  char title[TITLE_LEN] = {};
  rmGetTitle(room, title);
  if (rmIsLocked(room) != 0) {
    rmUnlock(room);
    console::say(std::string(FieldText(title)) + std::string(SW_UNLOCKED_TEXT) + "\n");
  } else {
    console::say(std::string(FieldText(title)) + " has already been unlocked!\n");
  }
  return 1;
}

int swWarp(std::int32_t x, std::int32_t y) {
  if (!OnGrid(x, y)) return 1;  // a switch without a target does nothing
  player.x = x;
  player.y = y;
  console::say("\n<< SWOOSH!!! >> \n\n");
  return 1;
}
