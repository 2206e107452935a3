#include "authoring/cli/command.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "authoring/cli/words.h"

namespace authoring {

namespace {

constexpr std::string_view kProgram = "duskmire-world";

// Not std::ranges::find: the web build's standard library (Emscripten's
// libc++) has no range algorithms yet.
const Option* FindOption(const Command& command, std::string_view name) {
  const auto found = std::find_if(command.options.begin(), command.options.end(),
                                  [name](const Option& option) { return option.name == name; });
  return found == command.options.end() ? nullptr : &*found;
}

// "--svg FILE". Built by appending: g++ 12 at -O3 takes `"x" + std::string(...)`
// for an overlapping copy (-Wrestrict).
std::string Spelled(const Option& option) {
  std::string spelled(option.name);
  if (!option.value.empty()) spelled.append(" ").append(option.value);
  return spelled;
}

void PrintHelp(const Command& command, std::ostream& out) {
  out << UsageLine(command) << "\n" << command.about << "\n";
  std::size_t width = std::string_view("DIR").size();
  for (const Option& option : command.options) width = std::max(width, Spelled(option).size());
  const auto row = [&out, width](const std::string& left, std::string_view about) {
    out << "  " << left << std::string(width - left.size() + 2, ' ') << about << "\n";
  };
  for (const Option& option : command.options) row(Spelled(option), option.about);
  row("DIR", command.dir);
}

}  // namespace

std::string Synopsis(const Command& command) {
  std::string line(command.name);
  for (const Option& option : command.options) line += " [" + Spelled(option) + "]";
  return line + " [DIR]";
}

std::string UsageLine(const Command& command) {
  std::string line = "usage: ";
  return line.append(kProgram).append(" ").append(Synopsis(command));
}

int RefuseCommandLine(const Command& command, const std::string& problem, std::ostream& err) {
  err << kProgram << " " << command.name << ": " << problem << "\n" << UsageLine(command) << "\n";
  return kExitUsage;
}

ReadResult ReadCommandLine(const Command& command, const std::vector<std::string>& args,
                           std::ostream& out, std::ostream& err) {
  const auto refuse = [&](const std::string& problem) {
    return ReadResult{std::nullopt, RefuseCommandLine(command, problem, err)};
  };
  CommandLine line;
  std::optional<std::string> dir;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      PrintHelp(command, out);
      return {std::nullopt, kExitClean};
    }
    if (!arg.starts_with("-")) {
      if (dir) return refuse("one folder only, not '" + *dir + "' and '" + arg + "'");
      dir = arg;
      continue;
    }
    const Option* option = FindOption(command, arg);
    if (option == nullptr) return refuse("unknown option '" + arg + "'");
    if (line.has(arg)) return refuse(arg + " is given twice");
    std::string value;
    if (!option->value.empty()) {
      if (i + 1 == args.size())
        return refuse(arg + " must be followed by " + std::string(option->value));
      value = args[++i];
    }
    line.options.emplace(arg, value);
  }
  line.dir = TrimmedFolder(dir.value_or(""));
  std::error_code error;
  if (dir && !std::filesystem::is_directory(*dir, error)) {
    err << kProgram << " " << command.name << ": cannot read the folder '" << *dir << "'\n";
    return {std::nullopt, kExitUnreadable};
  }
  return {line, kExitClean};
}

}  // namespace authoring
