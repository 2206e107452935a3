#include "tools/world/check.h"

#include <iostream>
#include <string>
#include <vector>

#include "tools/world/command.h"

namespace authoring {

std::vector<Finding> CheckWorld(const Model& model) {
  (void)model;
  return {};
}

std::string FormatFinding(const std::string& dir, const Finding& finding) {
  static const char* const kSeverity[] = {"error", "warning", "note"};
  std::string where = finding.origin.file.empty() ? dir : finding.origin.file;
  if (!dir.empty() && !finding.origin.file.empty()) where = dir + "/" + where;
  if (finding.origin.line > 0) where += ":" + std::to_string(finding.origin.line);
  return where + ": " + kSeverity[static_cast<int>(finding.severity)] + ": " + finding.text;
}

int CheckMain(const std::vector<std::string>& args) {
  std::string dir;
  bool werror = false;
  for (const std::string& arg : args) {
    if (arg == "--werror") {
      werror = true;
    } else {
      dir = arg;
    }
  }
  const Model model = LoadModel(dir);
  int errors = 0;
  int warnings = 0;
  for (const Finding& finding : CheckWorld(model)) {
    std::cout << FormatFinding(dir, finding) << "\n";
    errors += finding.severity == Severity::kError ? 1 : 0;
    warnings += finding.severity == Severity::kWarning ? 1 : 0;
  }
  std::cout << errors << " errors, " << warnings << " warnings\n";
  if (errors > 0 || (werror && warnings > 0)) return kExitFindings;
  return kExitClean;
}

}  // namespace authoring
