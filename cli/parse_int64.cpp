#include "cli/parse_int64.hpp"

#include <array>

#include "text/quote.hpp"

namespace rectangle::cli {
namespace {

constexpr unsigned kNotADigit = 99;

// The value of each byte as a digit, or kNotADigit.
constexpr auto kDigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(kNotADigit);
  for (unsigned c = '0'; c <= '9'; ++c) values[c] = static_cast<std::uint8_t>(c - '0');
  for (unsigned c = 'a'; c <= 'f'; ++c) values[c] = static_cast<std::uint8_t>(c - 'a' + 10);
  for (unsigned c = 'A'; c <= 'F'; ++c) values[c] = static_cast<std::uint8_t>(c - 'A' + 10);
  return values;
}();

}  // namespace

IntResult parse_int64(std::string_view text) noexcept {
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }

  unsigned base = 10;
  if (i + 1 < text.size() && text[i] == '0') {
    // A lone "0" is read as a decimal zero.
    if (text[i + 1] == 'x' || text[i + 1] == 'X') {
      base = 16;
      i += 2;
    } else {
      base = 8;
      i += 1;
    }
  }
  if (i == text.size()) return {0, IntError::invalid_syntax};

  // The first digits cannot overflow 64 bits whatever they are; past them,
  // the magnitude overflows when it passes `limit` before a digit is added,
  // or reaches it and the digit is larger than `last_digit`.
  const std::size_t unchecked_end = i + (base == 16 ? 16 : base == 8 ? 21 : 19);
  const std::uint64_t limit = UINT64_MAX / base;
  const std::uint64_t last_digit = UINT64_MAX % base;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const unsigned digit = kDigitValues[static_cast<unsigned char>(text[i])];
    if (digit >= base) return {0, IntError::invalid_syntax};
    if (i >= unchecked_end && (magnitude > limit || (magnitude == limit && digit > last_digit))) {
      return {0, IntError::out_of_range};
    }
    magnitude = magnitude * base + digit;
  }

  constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(INT64_MAX);
  if (negative) {
    if (magnitude > kMaxPositive + 1) return {0, IntError::out_of_range};
    // Negate in unsigned arithmetic so that -2^63 needs no signed overflow.
    return {static_cast<std::int64_t>(std::uint64_t{0} - magnitude), IntError::none};
  }
  if (magnitude > kMaxPositive) return {0, IntError::out_of_range};
  return {static_cast<std::int64_t>(magnitude), IntError::none};
}

void write_int_error(text::TextBuffer& out, std::string_view text, IntError error) noexcept {
  out.put(kIntConversionName);
  out.put(": parsing ");
  text::write_quoted(out, text);
  out.put(error == IntError::out_of_range ? ": value out of range" : ": invalid syntax");
}

}  // namespace rectangle::cli
