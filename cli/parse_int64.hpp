#pragma once

#include <cstdint>
#include <string_view>

#include "text/text_buffer.hpp"

namespace rectangle::cli {

enum class IntError : std::uint8_t { none, invalid_syntax, out_of_range };

struct IntResult {
  std::int64_t value = 0;
  IntError error = IntError::none;
};

// The name of the conversion, which heads the reason text of a bad value.
inline constexpr std::string_view kIntConversionName = "parse_int64";

// Reads a signed 64-bit integer: an optional sign, then "0x"/"0X" and hex
// digits, or a leading "0" and octal digits, or decimal digits; nothing else.
// Overflow of the 64-bit magnitude is reported at the digit that causes it,
// before any later character is looked at.
IntResult parse_int64(std::string_view text) noexcept;

// The text of a failed conversion: `parse_int64: parsing "<text>": <reason>`.
void write_int_error(text::TextBuffer& out, std::string_view text, IntError error) noexcept;

}  // namespace rectangle::cli
