#pragma once

#include <string_view>

#include "text/text_buffer.hpp"

namespace rectangle::text {

// Writes `text` in double quotes, decoded as UTF-8 from left to right:
// printable characters stay as they are, quotes and backslashes get a
// backslash, other characters become escapes, and a byte that does not begin
// a valid UTF-8 sequence becomes \xNN. The result is always valid UTF-8 with
// no raw control character.
void write_quoted(TextBuffer& out, std::string_view text) noexcept;

// Whether code point `c` is shown as itself in the quoted form.
bool is_printable(char32_t c) noexcept;

}  // namespace rectangle::text
