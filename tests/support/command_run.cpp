#include "command_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "sys/console.h"

CommandRun RunCommand(authoring::CommandMain command, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const ConsoleCapture console;
  const int status = command(args, out, err);
  EXPECT_EQ(console.out(), "") << "the command wrote to the console's standard output";
  EXPECT_EQ(console.err(), "") << "the command wrote to the console's standard error";
  return {status, out.str(), err.str()};
}
