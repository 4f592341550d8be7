#include "number/wide_integer.hpp"

namespace rectangle::number {
namespace {

constexpr std::uint64_t kLow32 = 0xFFFF'FFFFU;

// The magnitude in unsigned arithmetic, so that -2^63 needs no overflow.
std::uint64_t magnitude(std::int64_t value) noexcept {
  const auto bits = static_cast<std::uint64_t>(value);
  return value < 0 ? 0 - bits : bits;
}

WideInteger make(bool negative, std::uint64_t high, std::uint64_t low) noexcept {
  return {negative && (high | low) != 0, high, low};
}

}  // namespace

WideInteger widen(std::int64_t value) noexcept { return make(value < 0, 0, magnitude(value)); }

WideInteger product(std::int64_t a, std::int64_t b) noexcept {
  const std::uint64_t x = magnitude(a);
  const std::uint64_t y = magnitude(b);
  // Schoolbook multiplication of 32-bit halves; no partial sum overflows.
  const std::uint64_t x0 = x & kLow32;
  const std::uint64_t x1 = x >> 32U;
  const std::uint64_t y0 = y & kLow32;
  const std::uint64_t y1 = y >> 32U;
  const std::uint64_t p00 = x0 * y0;
  const std::uint64_t p01 = x0 * y1;
  const std::uint64_t p10 = x1 * y0;
  const std::uint64_t p11 = x1 * y1;
  const std::uint64_t middle = (p00 >> 32U) + (p01 & kLow32) + (p10 & kLow32);
  const std::uint64_t low = (middle << 32U) | (p00 & kLow32);
  const std::uint64_t high = p11 + (p01 >> 32U) + (p10 >> 32U) + (middle >> 32U);
  return make((a < 0) != (b < 0), high, low);
}

WideInteger sum(std::int64_t a, std::int64_t b) noexcept {
  const std::uint64_t x = magnitude(a);
  const std::uint64_t y = magnitude(b);
  if ((a < 0) == (b < 0)) {
    const std::uint64_t low = x + y;
    return make(a < 0, low < x ? 1 : 0, low);  // the carry
  }
  // Opposite signs: the larger magnitude less the smaller, with its sign.
  if (x >= y) return make(a < 0, 0, x - y);
  return make(b < 0, 0, y - x);
}

WideInteger twice(WideInteger value) noexcept {
  return make(value.negative, (value.high << 1U) | (value.low >> 63U), value.low << 1U);
}

}  // namespace rectangle::number
