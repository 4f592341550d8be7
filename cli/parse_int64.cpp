#include "cli/parse_int64.hpp"

#include <string>

#include "cli/quote.hpp"

namespace rectangle::cli {
namespace {

// The value of c as a digit, or 99 when it is no digit in any base we read.
unsigned digit_value(char c) noexcept {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 99;
}

}  // namespace

IntResult parse_int64(std::string_view text) noexcept {
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }

  unsigned base = 10;
  if (i < text.size() && text[i] == '0') {
    if (i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      base = 16;
      i += 2;
    } else if (i + 1 < text.size()) {
      base = 8;
      i += 1;
    }
    // A lone "0" is read as a decimal zero.
  }
  if (i == text.size()) return {0, IntError::invalid_syntax};

  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const unsigned digit = digit_value(text[i]);
    if (digit >= base) return {0, IntError::invalid_syntax};
    if (magnitude > (UINT64_MAX - digit) / base) return {0, IntError::out_of_range};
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

void append_int_error(std::string& out, std::string_view text, IntError error) {
  out += kIntConversionName;
  out += ": parsing ";
  append_quoted(out, text);
  out += error == IntError::out_of_range ? ": value out of range" : ": invalid syntax";
}

}  // namespace rectangle::cli
