#pragma once

#include <cstddef>

namespace rectangle::cli {

// Wide enough for any product or sum of two 64-bit values.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// The most characters format_decimal writes: a sign and 39 digits.
inline constexpr std::size_t kMaxDecimalSize = 40;

// Writes `value` in decimal into `out` (a leading "-" when negative, no
// leading zeros) and returns the number of characters written.
std::size_t format_decimal(char* out, Int128 value) noexcept;

}  // namespace rectangle::cli
