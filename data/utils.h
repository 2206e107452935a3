// What the four data-file loaders share: where a record starts, and telling
// a world's author what is wrong where. The readers themselves are in
// sys/readers.h.
#pragma once

#include <string>

#include "data/origin.h"
#include "sys/readers.h"

class InStream;

// Skips blanks, tabs and line feeds, as ReadLine does before its text; gives
// the next byte (left unread) or END_OF_INPUT.
int SkipBlankLines(InStream* stream);
// Skips as SkipBlankLines does and gives the line the text stands on.
int SkipToText(InStream* stream);

// Tells a world's author on standard error what is wrong where:
// "<file>:<line>: <problem>", or "<file>: <problem>" for line 0. `kind` is
// for the toolkit's recorder (data/origin.h); the game shows only the text.
void ReportDataProblem(const char* file, int line, const std::string& problem,
                       DataProblem kind = DataProblem::kLost);
// A problem after which the file's loading stops: "<file>:<line>: <problem>;
// loading stopped here". When that line ended in a carriage return, a second
// line says so: such a file was saved with Windows line ends. The rest of
// the line is read to find out, so nothing may read the stream afterwards.
void ReportLoadingStopped(const char* file, InStream* stream, int line, const std::string& problem);
// Reports where a record breaks its file's format, as ReportLoadingStopped:
// when the file has ended, "the file ends inside this record" on the record's
// first line (the end itself has no line to name); otherwise `problem` on
// the line the stream stands on.
void ReportBrokenRecord(const char* file, InStream* stream, int recordLine,
                        const std::string& problem);
// A cell as the reports show it: "(x, y)".
std::string CellText(int x, int y);
// A byte as an author reads it: '~', a line feed, byte 0x07.
std::string DescribeByte(int c);
