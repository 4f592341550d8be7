#pragma once

#include <cstdint>
#include <span>

#include "cli/diagnostics.hpp"
#include "cli/option_table.hpp"

namespace rectangle::cli {

enum class ParseStatus : std::uint8_t {
  values_set,      // the options found were written into their cells
  help_requested,  // -h or -help: show the help listing alone
  bad_command_line,
};

struct ParseOutcome {
  ParseStatus status = ParseStatus::values_set;
  // With bad_command_line: what was wrong, for write_diagnostic.
  Diagnostic diagnostic;
};

// Parses the arguments that follow the invocation name, writing each option's
// value into its cell. Stops at the first argument that is empty, does not
// begin with "-", or is "-", and after "--"; what follows is never looked at.
// Never writes to a stream, never allocates and never ends the process.
ParseOutcome parse(const OptionTable& table, std::span<const char* const> args) noexcept;

}  // namespace rectangle::cli
