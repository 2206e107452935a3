// Item accessors and the item-file loader.
//
// itemSetName cuts a name to 30 characters; itemGetName copies the whole
// NAME_LEN-byte field. itemSetType maps the lower-case letters k f g w t d to
// ITEM_KEY..ITEM_DRINK and leaves the type alone for any other byte.
#pragma once

#include "world/records.h"

class InStream;

// Clears the name; the type stays as it was.
void itemCreate(Item* item);
void itemSetName(Item* item, const char* name);
void itemGetName(const Item* item, char* dest);
void itemSetType(Item* item, char letter);
// The item's type; given no item, says "That is not a valid item" and gives 0.
int itemGetType(const Item* item);

// Loads "items1.dat": puts a copy of every item on the floor of its room, in
// file order. Told on standard error with the file's name and the line: no
// stream; a record whose cell lies off the grid (skipped whole); a name cut to
// 30 characters; a letter that is no type (the item keeps the type of the
// item before it, none for the first); and a file that breaks off, where
// loading stops and what was placed before stays.
void itemReadDataFile(InStream* stream);
