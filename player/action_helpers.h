// What the player's action files share. For use inside player/ only.
#pragma once

#include <cstddef>

#include "world/records.h"

namespace action_helpers {

// The longest name an Item holds; longer typed words are cut to it.
inline constexpr std::size_t kMaxNameChars = NAME_LEN - 1;

// Looks `name` up in the inventory. When held, `item` then holds the stored
// item (its stored name and type) and the result is true; otherwise says
// "<name> is not in your inventory!" and gives false.
bool findHeld(const char* name, Item* item);

}  // namespace action_helpers
