#include "data/utils.h"

#include <string>

#include "sys/console.h"
#include "sys/readers.h"

int SkipBlankLines(InStream* stream) {
  int c = stream->get();
  while (c == ' ' || c == '\t' || c == '\n') c = stream->get();
  stream->unget(c);
  return c;
}

int SkipToText(InStream* stream) {
  SkipBlankLines(stream);
  return stream->line();
}

void ReportDataProblem(const char* file, int line, const std::string& problem) {
  console::complain(std::string(file) + ":" + std::to_string(line) + ": " + problem + "\n");
}

void ReportLoadingStopped(const char* file, int line, const std::string& problem) {
  ReportDataProblem(file, line, problem + "; loading stopped here");
}

void ReportBrokenRecord(const char* file, InStream* stream, int recordLine,
                        const std::string& problem) {
  if (stream->peek() == END_OF_INPUT) {
    ReportLoadingStopped(file, recordLine, "the file ends inside this record");
  } else {
    ReportLoadingStopped(file, stream->line(), problem);
  }
}

std::string CellText(int x, int y) {
  // Appended piece by piece: GCC 12 at -O3 warns falsely about "(" + text.
  std::string text = "(";
  text += std::to_string(x);
  text += ", ";
  text += std::to_string(y);
  text += ")";
  return text;
}

std::string DescribeByte(int c) {
  if (c == '\n') return "a line feed";
  if (c == '\t') return "a tab";
  if (c == ' ') return "a blank";
  if (c > ' ' && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
  constexpr const char* kHex = "0123456789abcdef";
  const auto byte = static_cast<unsigned>(c) & 0xffU;
  return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 0xfU];
}
