#pragma once

#include <cstdint>
#include <span>

#include "app/output_stream.hpp"
#include "cli/option_table.hpp"

namespace rectangle {

enum ExitStatus : int {
  kExitReport = 0,
  kExitWriteError = 1,
  kExitUsage = 2,  // help, or a bad command line
};

// Defines the command's two options on `table`, bound to the two sides:
// s2 (default 2) first, then s1 (default 3).
void define_sides(cli::OptionTable& table, std::int64_t& s1, std::int64_t& s2) noexcept;

// The whole command: defines the options, parses the arguments (the first
// being the invocation name, possibly absent), and writes the report or the
// help listing. Returns the exit status; never ends the process itself and
// never allocates.
int rectangle_main(std::span<const char* const> argv, OutputStream& out,
                   OutputStream& err) noexcept;

}  // namespace rectangle
