#pragma once

// What the end-to-end tests share: the command they run, and the output
// they expect of it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/command_rows.hpp"
#include "tests/support/help_listing.hpp"
#include "tests/support/process.hpp"

namespace rectangle::testing_support {

// The command under test: the one just built, or the program named by the
// test program's first argument.
const std::string& command();
void use_command(std::string path);

// The command's run with these arguments after its invocation name.
inline RunResult run_command(std::vector<std::string> args, const ChildSetup& setup = {}) {
  args.insert(args.begin(), "rectangle");
  return run_program(command(), args, setup);
}
inline RunResult run_command(std::vector<std::string> args, StdoutTarget target) {
  ChildSetup setup;
  setup.target = target;
  return run_command(std::move(args), setup);
}

// The table of command lines: its test is in e2e_command_test.cpp, and
// each platform's file may add rows of its own.
class Command : public testing::TestWithParam<CommandCase> {};

}  // namespace rectangle::testing_support
