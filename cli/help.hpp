#pragma once

#include <string>
#include <string_view>

#include "cli/option_table.hpp"

namespace rectangle::cli {

// Appends the help listing: "Usage of <program>:" and two lines per option,
// in ascending byte order of the option names.
void append_help(std::string& out, std::string_view program, const OptionTable& table);

}  // namespace rectangle::cli
