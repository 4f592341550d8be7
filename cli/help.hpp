#pragma once

#include <string_view>

#include "cli/option_table.hpp"
#include "text/text_buffer.hpp"

namespace rectangle::cli {

// Writes the help listing: "Usage of <program>:" and two lines per option,
// in ascending byte order of the option names.
void write_help(text::TextBuffer& out, std::string_view program, const OptionTable& table) noexcept;

}  // namespace rectangle::cli
