#include "cli/parse.hpp"

#include <string_view>

#include "cli/parse_int64.hpp"

namespace rectangle::cli {
namespace {

ParseOutcome bad(DiagnosticKind kind, std::string_view subject, std::string_view value = {},
                 IntError reason = IntError::none) noexcept {
  return {ParseStatus::bad_command_line, {kind, subject, value, reason}};
}

}  // namespace

ParseOutcome parse(const OptionTable& table, std::span<const char* const> args) noexcept {
  std::size_t next = 0;
  while (next < args.size()) {
    // Arguments are NUL-terminated; scanning them in place spares a length
    // count and a search for "=" on every option.
    const char* const argument = args[next];
    if (argument[0] != '-' || argument[1] == '\0') break;  // "", "-" or a non-option
    const bool two_dashes = argument[1] == '-';
    if (two_dashes && argument[2] == '\0') break;  // "--": removed; the rest stays unread

    const char* const name_begin = argument + (two_dashes ? 2 : 1);
    if (*name_begin == '-' || *name_begin == '=')
      return bad(DiagnosticKind::bad_flag_syntax, argument);
    ++next;

    // The first "=" after the name's first character ends the name.
    const char* name_end = name_begin + 1;
    while (*name_end != '\0' && *name_end != '=') ++name_end;
    const std::string_view name(name_begin, static_cast<std::size_t>(name_end - name_begin));
    const bool has_value = *name_end == '=';

    const IntOption* option = table.find(name);
    if (option == nullptr) {
      if (name == "help" || name == "h") return {ParseStatus::help_requested, {}};
      return bad(DiagnosticKind::flag_not_defined, name);
    }
    std::string_view value;
    if (has_value) {
      value = name_end + 1;
    } else if (next < args.size()) {
      value = args[next++];  // whatever it holds, a leading "-" included
    } else {
      return bad(DiagnosticKind::flag_needs_argument, name);
    }

    const IntResult number = parse_int64(value);
    if (number.error != IntError::none) {
      return bad(DiagnosticKind::invalid_value, name, value, number.error);
    }
    *option->cell = number.value;
  }
  return {};
}

}  // namespace rectangle::cli
