// The item file, "items1.dat": the items lying on the floors of the rooms.
#pragma once

class InStream;

// Loads the whole file: puts a copy of every item on the floor of its room, in
// file order. Told on standard error with the file's name and the line: no
// stream; a record whose cell lies off the grid (skipped whole); a name cut to
// 30 characters; a letter that is no type (the item keeps the type of the
// item before it, none for the first); and a file that breaks off, where
// loading stops and what was placed before stays.
void itemReadDataFile(InStream* stream);
