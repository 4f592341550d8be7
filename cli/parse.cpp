#include "cli/parse.hpp"

#include <string_view>

#include "cli/diagnostics.hpp"
#include "cli/parse_int64.hpp"

namespace rectangle::cli {
namespace {

ParseOutcome bad(std::string diagnostic) {
  return {ParseStatus::bad_command_line, std::move(diagnostic)};
}

}  // namespace

ParseOutcome parse(const OptionTable& table, std::span<const char* const> args) {
  std::size_t next = 0;
  while (next < args.size()) {
    const std::string_view argument = args[next];
    if (argument.size() < 2 || argument[0] != '-') break;  // "", "-" or a non-option
    if (argument == "--") break;                           // removed; the rest stays unread

    std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
    if (name[0] == '-' || name[0] == '=') return bad(bad_flag_syntax(argument));
    ++next;

    std::string_view value;
    bool has_value = false;
    if (const std::size_t equals = name.find('=', 1); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      has_value = true;
    }

    const IntOption* option = table.find(name);
    if (option == nullptr) {
      if (name == "help" || name == "h") return {ParseStatus::help_requested, {}};
      return bad(flag_not_defined(name));
    }
    if (!has_value) {
      if (next == args.size()) return bad(flag_needs_argument(name));
      value = args[next++];
    }

    const IntResult number = parse_int64(value);
    if (number.error != IntError::none) return bad(invalid_flag_value(value, name, number.error));
    *option->cell = number.value;
  }
  return {};
}

}  // namespace rectangle::cli
