// Line and field readers, shared by the data-file loaders and by everything
// that reads what the player types.
//
// ReadLine, ReadUntil and ClearStr give 1 when they did their work and 0 when
// they refused their arguments (reported on standard error). The end of the
// input is no failure: the readers return what they have, terminated. A text
// longer than the buffer keeps its first MaxChars - 1 characters and the rest
// is discarded up to and including the line feed (ReadLine) or the delimiter
// (ReadUntil); nothing is ever written past MaxChars bytes.
//
// The field readers work like the C library's formatted reads: they skip
// white space (blank, tab, line feed, carriage return, vertical tab, form
// feed) first. A number that cannot be read leaves the offending text unread.
#pragma once

#include <string>

class InStream;

// Skips blanks, tabs and line feeds, then reads the rest of the line; the
// line feed is consumed and not stored. `cut`, when given, tells whether the
// line was longer than the buffer holds.
int ReadLine(char* buffer, int MaxChars, InStream* stream, bool* cut = nullptr);
// Reads everything up to the delimiter, which is consumed and not stored.
// `found`, when given, tells whether the delimiter came before the end;
// `cut` whether the text was longer than the buffer holds.
int ReadUntil(char* buffer, int MaxChars, char delimiter, InStream* stream, bool* found = nullptr,
              bool* cut = nullptr);
int ClearStr(char* buffer, int size);

// True for the C library's white space.
bool IsSpace(int c);
// Skips white space; returns the next byte (left unread) or END_OF_INPUT.
int SkipSpace(InStream* stream);
// A decimal integer; values beyond 32 bits saturate.
bool ReadInt(InStream* stream, int* value);
// A real number such as 0.8, 1 or 2.5e1.
bool ReadReal(InStream* stream, double* value);
// One word: a run of bytes other than white space, consumed whole; the white
// space after it stays unread. False at the end of the input.
bool ReadWord(InStream* stream, std::string* word);
