#pragma once

// What the end-to-end tests share: the command they run, and the output
// they expect of it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

inline std::string report(const std::string& area, const std::string& perimeter) {
  return "pinta-ala " + area + "\npiiri " + perimeter + "\n";
}

inline std::string usage_error(const std::string& diagnostic) {
  return diagnostic + "\n" + help_listing();
}

inline std::string bad_value(const std::string& quoted, const std::string& name,
                             const std::string& reason) {
  return usage_error("invalid value " + quoted + " for flag -" + name + ": parse_int64: parsing " +
                     quoted + ": " + reason);
}

// A row of a table of command lines: its name, the arguments after the
// invocation name, and the whole of what the command must do.
struct CommandCase {
  std::string name;
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status;
};

// A failing row is shown by its name, not its bytes.
inline void PrintTo(const CommandCase& row, std::ostream* out) { *out << row.name; }

// The table of command lines: its test is in e2e_command_test.cpp, and
// each platform's file may add rows of its own.
class Command : public testing::TestWithParam<CommandCase> {};

}  // namespace rectangle::testing_support
