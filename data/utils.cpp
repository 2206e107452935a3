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

void ReportDataProblem(const char* file, int line, const std::string& problem, DataProblem kind) {
  const std::string where = line > 0 ? std::string(file) + ":" + std::to_string(line) : file;
  console::complain(where + ": " + problem + "\n");
  if (DataOrigins* origins = OriginRecorder()) {
    origins->reports.push_back({file, line, kind, problem});
  }
}

void ReportLoadingStopped(const char* file, InStream* stream, int line,
                          const std::string& problem) {
  ReportDataProblem(file, line, problem + "; loading stopped here", DataProblem::kStopped);
  while (stream->line() <= line && stream->get() != END_OF_INPUT) {
  }
  if (stream->endedInCarriageReturn(line)) {
    ReportDataProblem(file, line,
                      "this line ends in a carriage return: the file has Windows line ends "
                      "(CR LF); save it with line feeds only",
                      DataProblem::kNote);
  }
}

void ReportBrokenRecord(const char* file, InStream* stream, int recordLine,
                        const std::string& problem) {
  if (stream->peek() == END_OF_INPUT) {
    ReportLoadingStopped(file, stream, recordLine, "the file ends inside this record");
  } else {
    ReportLoadingStopped(file, stream, stream->line(), problem);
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
