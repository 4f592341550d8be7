#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rectangle::testing_support {

// Where the child's standard output goes.
enum class StdoutTarget {
  file,         // captured
  full_device,  // every write fails for lack of space
  closed,       // no standard output at all
  broken_pipe,  // a pipe whose reader is already gone
};

struct RunResult {
  std::string out;
  std::string err;
  int exit_status = -1;  // -1 when the child ended by a signal
  int signal = 0;        // the signal that ended it, or 0
};

// Runs `program` with exactly `argv` as its argument vector (argv[0]
// included; an empty vector gives the child no arguments at all) and
// returns everything it wrote.
RunResult run_program(const std::string& program, const std::vector<std::string>& argv,
                      StdoutTarget target = StdoutTarget::file);

// The system's description of the error that writing to `target` meets.
std::string write_failure_text(StdoutTarget target);

}  // namespace rectangle::testing_support
