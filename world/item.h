// Item accessors.
//
// itemSetName cuts a name to 30 characters; itemGetName copies the whole
// NAME_LEN-byte field. itemSetType maps the lower-case letters k f g w t d to
// ITEM_KEY..ITEM_DRINK and leaves the type alone for any other byte.
#pragma once

#include "world/records.h"

// Clears the name; the type stays as it was.
void itemCreate(Item* item);
void itemSetName(Item* item, const char* name);
void itemGetName(const Item* item, char* dest);
void itemSetType(Item* item, char letter);
// The item's type; given no item, says "That is not a valid item" and gives 0.
int itemGetType(const Item* item);
// 1 when the byte is one of the type letters k f g w t d.
int itemIsTypeLetter(int c);
