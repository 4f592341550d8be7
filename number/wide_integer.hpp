#pragma once

#include <cstdint>

namespace rectangle::number {

// A signed integer of up to 129 bits, as a sign and a magnitude of two
// 64-bit halves: wide enough for the product, the sum and twice the sum of
// two 64-bit values, in plain standard C++ on any target.
struct WideInteger {
  bool negative = false;  // never set for zero
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  friend bool operator==(const WideInteger&, const WideInteger&) = default;
};

WideInteger widen(std::int64_t value) noexcept;
// The exact product and sum of two 64-bit values.
WideInteger product(std::int64_t a, std::int64_t b) noexcept;
WideInteger sum(std::int64_t a, std::int64_t b) noexcept;
// Twice `value`, whose magnitude is below 2^127.
WideInteger twice(WideInteger value) noexcept;

}  // namespace rectangle::number
