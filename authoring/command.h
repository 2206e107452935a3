// What every subcommand of duskmire-world shares: its entry point and the
// exit statuses.
#pragma once

#include <string>
#include <vector>

namespace authoring {

// 0: done, nothing wrong; 1: the world has a mistake (an error, or with
// --werror a warning); 2: the folder or a file cannot be read at all, or the
// command line is wrong.
inline constexpr int kExitClean = 0;
inline constexpr int kExitFindings = 1;
inline constexpr int kExitUnreadable = 2;
inline constexpr int kExitUsage = 2;

// A subcommand's entry: the arguments after its name; gives the exit status.
using CommandMain = int (*)(const std::vector<std::string>& args);

}  // namespace authoring
