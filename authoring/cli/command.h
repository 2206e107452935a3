// What every subcommand of duskmire-world shares: its exit statuses, its
// description, and the one reader of its command line, so that the same
// mistake on any subcommand's line gets the same answer.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace authoring {

// 0: done, nothing wrong; 1: the world has a mistake (an error, or with
// --werror a warning); 2: the folder or a file cannot be read at all, or the
// command line is wrong.
inline constexpr int kExitClean = 0;
inline constexpr int kExitFindings = 1;
inline constexpr int kExitUnreadable = 2;
inline constexpr int kExitUsage = 2;

// An option: a flag ("--werror"), or one followed by a value ("--svg FILE").
struct Option {
  std::string_view name;
  std::string_view value;  // the value as the usage names it; "" for a flag
  std::string_view about;  // one line, for --help
};

// A subcommand: its name, what it does, its options. Every subcommand also
// takes --help (or -h) and at most one folder, the world's (default: the
// current one).
struct Command {
  std::string_view name;
  std::string_view about;  // one line
  std::span<const Option> options;
  std::string_view dir = "the world's folder (default: the current one)";  // for --help
};

// A command line as read: the options given, with their values, and the folder.
struct CommandLine {
  std::map<std::string, std::string, std::less<>> options;  // a flag's value is ""
  std::string dir;  // as given, without a slash at its end; "" for the current folder

  bool has(std::string_view option) const { return options.contains(option); }
};

// "check [--werror] [DIR]".
std::string Synopsis(const Command& command);

// "usage: duskmire-world check [--werror] [DIR]".
std::string UsageLine(const Command& command);

// Reads a subcommand's arguments (those after its name). --help prints the
// usage and the options on `out`; a wrong line (an unknown option, a value
// missing, an option or a folder given twice) or a folder that is not one
// gets one line naming the mistake and the usage on `err`. Either way there
// is no command line to run, and the exit status is in `status`.
struct ReadResult {
  std::optional<CommandLine> line;
  int status = kExitClean;
};
ReadResult ReadCommandLine(const Command& command, const std::vector<std::string>& args,
                           std::ostream& out, std::ostream& err);

// Tells `err` what is wrong with the command line, in the reader's words,
// and gives kExitUsage: for a subcommand's own checks of the values.
int RefuseCommandLine(const Command& command, const std::string& problem, std::ostream& err);

// A subcommand's entry: the arguments after its name, and where it writes: its
// output (the program's standard output) and its reports (standard error). It
// writes to no other stream; gives the exit status.
using CommandMain = int (*)(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err);

}  // namespace authoring
