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

// The command under test and how it was built, from the test program's
// own options (tests/CMakeLists.txt gives them), so that one program tests
// both commands of a processor: on the GNU C library and on musl.
struct CommandUnderTest {
  std::string path;           // --command=PATH
  bool loader_free = false;   // --loader-free: static, it starts with no loader
  bool instrumented = false;  // --instrumented: sanitizers or coverage
  bool value_rows = false;    // --value-rows: no unit test checks this build's values
};
const CommandUnderTest& command_under_test();
inline const std::string& command() { return command_under_test().path; }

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
