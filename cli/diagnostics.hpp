#pragma once

#include <cstdint>
#include <string_view>

#include "cli/parse_int64.hpp"
#include "text/text_buffer.hpp"

namespace rectangle::cli {

enum class DiagnosticKind : std::uint8_t {
  bad_flag_syntax,      // "bad flag syntax: <argument>"
  flag_not_defined,     // "flag provided but not defined: -<name>"
  flag_needs_argument,  // "flag needs an argument: -<name>"
  invalid_value,        // "invalid value <quoted value> for flag -<name>: <reason>"
};

// What was wrong with a command line. The texts are views into the
// arguments themselves, so describing an error never copies the user's text.
struct Diagnostic {
  DiagnosticKind kind = DiagnosticKind::bad_flag_syntax;
  std::string_view subject;  // the argument as typed (bad syntax), else the option's name
  std::string_view value;    // with invalid_value: the value as given
  IntError reason = IntError::none;
};

// Writes the one-line diagnostic and its line break.
void write_diagnostic(text::TextBuffer& out, const Diagnostic& diagnostic) noexcept;

}  // namespace rectangle::cli
