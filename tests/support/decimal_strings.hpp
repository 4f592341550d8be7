#pragma once

// Exact arithmetic on numbers written in decimal, the slow way a person
// does it on paper: an expectation for the command's own wide arithmetic
// that shares none of its code.
#include <algorithm>
#include <cstdint>
#include <string>

namespace rectangle::testing_support {

struct Decimal {
  bool negative = false;
  std::string digits;  // most significant first, no leading zeros; "0" for zero
};

inline Decimal to_decimal(std::int64_t value) {
  Decimal d;
  d.negative = value < 0;
  // Digit by digit from the value itself: no negation, so no overflow.
  do {
    const int digit = static_cast<int>(value % 10);
    d.digits.insert(d.digits.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
    value /= 10;
  } while (value != 0);
  return d;
}

inline std::string to_string(const Decimal& d) {
  return (d.negative && d.digits != "0" ? "-" : "") + d.digits;
}

inline std::string strip_zeros(std::string digits) {
  const auto first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

inline int compare_magnitudes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

inline std::string add_magnitudes(const std::string& a, const std::string& b) {
  std::string out;
  int carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
    const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
    const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
    out.insert(out.begin(), static_cast<char>('0' + (x + y + carry) % 10));
    carry = (x + y + carry) / 10;
  }
  return strip_zeros(out);
}

// a - b for magnitudes with a >= b.
inline std::string subtract_magnitudes(const std::string& a, const std::string& b) {
  std::string out;
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int x = a[a.size() - 1 - i] - '0' - borrow;
    const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
    borrow = x < y ? 1 : 0;
    x += borrow * 10;
    out.insert(out.begin(), static_cast<char>('0' + x - y));
  }
  return strip_zeros(out);
}

inline Decimal add(const Decimal& a, const Decimal& b) {
  if (a.negative == b.negative) return {a.negative, add_magnitudes(a.digits, b.digits)};
  if (compare_magnitudes(a.digits, b.digits) >= 0) {
    return {a.negative, subtract_magnitudes(a.digits, b.digits)};
  }
  return {b.negative, subtract_magnitudes(b.digits, a.digits)};
}

inline Decimal multiply(const Decimal& a, const Decimal& b) {
  std::string product(a.digits.size() + b.digits.size(), '0');
  for (std::size_t i = a.digits.size(); i-- > 0;) {
    int carry = 0;
    for (std::size_t j = b.digits.size(); j-- > 0;) {
      const int cell = product[i + j + 1] - '0' + (a.digits[i] - '0') * (b.digits[j] - '0') + carry;
      product[i + j + 1] = static_cast<char>('0' + cell % 10);
      carry = cell / 10;
    }
    product[i] = static_cast<char>(product[i] + carry);
  }
  return {a.negative != b.negative, strip_zeros(product)};
}

// The report's two values, worked out on paper.
inline std::string expected_area(std::int64_t s1, std::int64_t s2) {
  return to_string(multiply(to_decimal(s1), to_decimal(s2)));
}
inline std::string expected_perimeter(std::int64_t s1, std::int64_t s2) {
  const Decimal sides = add(to_decimal(s1), to_decimal(s2));
  return to_string(add(sides, sides));
}

}  // namespace rectangle::testing_support
