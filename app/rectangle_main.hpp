#pragma once

#include <span>

#include "app/streams.hpp"

namespace rectangle {

enum ExitStatus : int {
  kExitReport = 0,
  kExitWriteError = 1,
  kExitUsage = 2,  // help, or a bad command line
};

// The whole command: defines the options, parses the arguments (the first
// being the invocation name, possibly absent), and writes the report or the
// help listing. Returns the exit status; never ends the process itself.
int rectangle_main(std::span<const char* const> argv, OutputStream& out, OutputStream& err);

}  // namespace rectangle
