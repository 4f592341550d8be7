#pragma once

#include <string>
#include <string_view>

#include "cli/parse_int64.hpp"

namespace rectangle::cli {

// The one-line diagnostics of a bad command line, without the line break.
std::string bad_flag_syntax(std::string_view argument);
std::string flag_not_defined(std::string_view name);
std::string flag_needs_argument(std::string_view name);
std::string invalid_flag_value(std::string_view value, std::string_view name, IntError error);

}  // namespace rectangle::cli
