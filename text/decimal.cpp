#include "text/decimal.hpp"

#include <array>

namespace rectangle::text {
namespace {

constexpr std::uint64_t kBillion = 1'000'000'000;

// Writes the digits of `value` right-aligned ending at `end`, at least
// `min_digits` of them (zero-padded); returns where they begin.
char* write_digits(char* end, std::uint64_t value, int min_digits) noexcept {
  char* p = end;
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
    --min_digits;
  } while (value != 0 || min_digits > 0);
  return p;
}

// Divides the magnitude, held as four 32-bit limbs with the most
// significant first, by 10^9 in place and returns the remainder. Each step
// divides a number below 10^9 * 2^32, which fits in 64 bits.
std::uint64_t divide_by_billion(std::array<std::uint64_t, 4>& limbs) noexcept {
  std::uint64_t remainder = 0;
  for (std::uint64_t& limb : limbs) {
    const std::uint64_t current = (remainder << 32U) | limb;
    limb = current / kBillion;
    remainder = current % kBillion;
  }
  return remainder;
}

}  // namespace

std::size_t format_decimal(char* out, number::WideInteger value) noexcept {
  std::array<char, kMaxDecimalSize> buffer{};
  char* const end = buffer.data() + buffer.size();
  char* begin = nullptr;
  if (value.high == 0) {
    begin = write_digits(end, value.low, 1);  // the common case: 64 bits
  } else {
    // Groups of nine digits, least significant first.
    std::array<std::uint64_t, 4> limbs = {value.high >> 32U, value.high & 0xFFFF'FFFFU,
                                          value.low >> 32U, value.low & 0xFFFF'FFFFU};
    begin = end;
    for (;;) {
      const std::uint64_t group = divide_by_billion(limbs);
      const bool last = (limbs[0] | limbs[1] | limbs[2] | limbs[3]) == 0;
      begin = write_digits(begin, group, last ? 1 : 9);
      if (last) break;
    }
  }
  if (value.negative) *--begin = '-';
  std::size_t size = 0;
  for (const char* p = begin; p != end; ++p) out[size++] = *p;
  return size;
}

std::size_t format_decimal(char* out, std::int64_t value) noexcept {
  return format_decimal(out, number::widen(value));
}

}  // namespace rectangle::text
