#pragma once

#include <cstddef>
#include <cstdint>

#include "number/wide_integer.hpp"

namespace rectangle::text {

// The most characters format_decimal writes: a sign and 39 digits.
inline constexpr std::size_t kMaxDecimalSize = 40;

// Writes `value` in decimal into `out` (a leading "-" when negative, no
// leading zeros) and returns the number of characters written.
std::size_t format_decimal(char* out, number::WideInteger value) noexcept;
std::size_t format_decimal(char* out, std::int64_t value) noexcept;

}  // namespace rectangle::text
