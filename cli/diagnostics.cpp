#include "cli/diagnostics.hpp"

#include "cli/quote.hpp"

namespace rectangle::cli {
namespace {

std::string concat(std::string_view head, std::string_view tail) {
  std::string text;
  text.reserve(head.size() + tail.size());
  text += head;
  text += tail;
  return text;
}

}  // namespace

std::string bad_flag_syntax(std::string_view argument) {
  return concat("bad flag syntax: ", argument);
}

std::string flag_not_defined(std::string_view name) {
  return concat("flag provided but not defined: -", name);
}

std::string flag_needs_argument(std::string_view name) {
  return concat("flag needs an argument: -", name);
}

std::string invalid_flag_value(std::string_view value, std::string_view name, IntError error) {
  std::string text = "invalid value ";
  append_quoted(text, value);
  text += " for flag -";
  text += name;
  text += ": ";
  append_int_error(text, value, error);
  return text;
}

}  // namespace rectangle::cli
