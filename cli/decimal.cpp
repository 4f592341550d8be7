#include "cli/decimal.hpp"

#include <cstdint>
#include <cstring>

namespace rectangle::cli {
namespace {

constexpr std::uint64_t kTenPow19 = 10'000'000'000'000'000'000ULL;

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

}  // namespace

std::size_t format_decimal(char* out, Int128 value) noexcept {
  char buffer[kMaxDecimalSize];
  char* const end = buffer + sizeof buffer;
  // Work on the magnitude in unsigned arithmetic, so the most negative value
  // needs no signed overflow.
  const bool negative = value < 0;
  UInt128 magnitude = static_cast<UInt128>(value);
  if (negative) magnitude = 0 - magnitude;

  char* begin = nullptr;
  if (magnitude <= UINT64_MAX) {
    begin = write_digits(end, static_cast<std::uint64_t>(magnitude), 1);
  } else {
    // A magnitude of at most 2^127 is below 10^19 * 2^64, so one 128-bit
    // division leaves two parts that fit in 64 bits.
    const auto low = static_cast<std::uint64_t>(magnitude % kTenPow19);
    const auto high = static_cast<std::uint64_t>(magnitude / kTenPow19);
    begin = write_digits(end, low, 19);
    begin = write_digits(begin, high, 1);
  }
  if (negative) *--begin = '-';
  const auto size = static_cast<std::size_t>(end - begin);
  std::memcpy(out, begin, size);
  return size;
}

}  // namespace rectangle::cli
