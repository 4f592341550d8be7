/*
 * Checks how decimal, octal and hexadecimal text becomes a signed 64-bit integer, and how a failed
 * conversion is worded. Tables of rows feed one parameterized body, which calls parse_int64 on the
 * row's text and compares the error, then the value if the conversion should succeed. Separate
 * tables hold accepted spellings, malformed text, values at the limits, and text where an overflow
 * and a bad character compete. The closing test leaves the parser out and hands write_int_error a
 * text and an error directly.
 */
#include "cli/parse_int64.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/row_name.hpp"
#include "tests/support/string_sink.hpp"

namespace rectangle::cli {
namespace {

struct IntCase {
  // Holds a length, unlike a C string, so a row can carry a NUL byte inside the text.
  std::string text;
  // Compared when error is none; in the failing rows the 0 is not looked at.
  std::int64_t value;
  IntError error;
};

constexpr auto ok = IntError::none;
constexpr auto syntax = IntError::invalid_syntax;
constexpr auto range = IntError::out_of_range;

class ParseInt64 : public testing::TestWithParam<IntCase> {};

TEST_P(ParseInt64, ReadsValueOrGivesReason) {
  const IntCase& c = GetParam();
  const IntResult result = parse_int64(c.text);
  // The text is printed in quotes so that an empty row or a stray space shows in a failure.
  EXPECT_EQ(result.error, c.error) << '"' << c.text << '"';
  if (c.error == ok) {
    EXPECT_EQ(result.value, c.value) << '"' << c.text << '"';
  }
}

// A sign comes before the base prefix, and a leading 0 selects octal: "-017" is -(1 * 8 + 7) =
// -15, while "0x1F" is 1 * 16 + 15 = 31. The x and the hexadecimal digits may be in either case.
INSTANTIATE_TEST_SUITE_P(Bases, ParseInt64,
                         testing_support::Rows(IntCase{"0", 0, ok}, IntCase{"-0", 0, ok},
                                               IntCase{"+0", 0, ok}, IntCase{"7", 7, ok},
                                               IntCase{"+7", 7, ok}, IntCase{"-4", -4, ok},
                                               IntCase{"0x1F", 31, ok}, IntCase{"0X1f", 31, ok},
                                               IntCase{"-0xa", -10, ok}, IntCase{"017", 15, ok},
                                               IntCase{"-017", -15, ok}, IntCase{"00", 0, ok},
                                               IntCase{"0x0", 0, ok}, IntCase{"0007", 7, ok},
                                               IntCase{"0xABCDEFabcdef", 0xABCDEFABCDEF, ok}),
                         testing_support::ByMember<&IntCase::text>{});

// "08" and "019" fail because the leading 0 makes them octal, which has no 8 or 9. A prefix with
// no digits after it, digit separators and surrounding blanks are refused too. The last row gives
// its length of 2 explicitly; built from the literal alone, the string would stop at the NUL and
// be the valid "1".
INSTANTIATE_TEST_SUITE_P(
    BadSyntax, ParseInt64,
    testing_support::Rows(
        IntCase{"", 0, syntax}, IntCase{"-", 0, syntax}, IntCase{"+", 0, syntax},
        IntCase{"+-5", 0, syntax}, IntCase{"--5", 0, syntax}, IntCase{"0x", 0, syntax},
        IntCase{"-0x", 0, syntax}, IntCase{"08", 0, syntax}, IntCase{"019", 0, syntax},
        IntCase{"1e3", 0, syntax}, IntCase{"0b101", 0, syntax}, IntCase{"0o17", 0, syntax},
        IntCase{"1_000", 0, syntax}, IntCase{" 1", 0, syntax}, IntCase{"1 ", 0, syntax},
        IntCase{"\n", 0, syntax}, IntCase{"2U", 0, syntax}, IntCase{"0xg", 0, syntax},
        IntCase{"1.0", 0, syntax}, IntCase{"x1", 0, syntax}, IntCase{"0x-1", 0, syntax},
        IntCase{"a", 0, syntax}, IntCase{"\xd9\xa3", 0, syntax},  // ARABIC-INDIC DIGIT THREE
        IntCase{std::string("1\0", 2), 0, syntax}),
    testing_support::ByMember<&IntCase::text>{});

// Every limit, and one past it, in each base and sign.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ParseInt64,
    testing_support::Rows(
        IntCase{"9223372036854775807", INT64_MAX, ok}, IntCase{"9223372036854775808", 0, range},
        IntCase{"-9223372036854775808", INT64_MIN, ok}, IntCase{"-9223372036854775809", 0, range},
        IntCase{"0x7fffffffffffffff", INT64_MAX, ok}, IntCase{"0x8000000000000000", 0, range},
        IntCase{"-0x8000000000000000", INT64_MIN, ok}, IntCase{"-0x8000000000000001", 0, range},
        IntCase{"0777777777777777777777", INT64_MAX, ok},
        IntCase{"01000000000000000000000", 0, range},
        IntCase{"-01000000000000000000000", INT64_MIN, ok},
        IntCase{"-01000000000000000000001", 0, range}, IntCase{"18446744073709551615", 0, range},
        IntCase{"18446744073709551616", 0, range}, IntCase{"0xffffffffffffffff", 0, range},
        IntCase{"0x10000000000000000", 0, range}, IntCase{"0x00000000000000000000000001", 1, ok},
        IntCase{"-000000000000000000000000000000000000000000000001", -1, ok}),
    testing_support::ByMember<&IntCase::text>{});

// Overflow is found at the digit that causes it, before later characters.
INSTANTIATE_TEST_SUITE_P(RangeBeforeSyntax, ParseInt64,
                         testing_support::Rows(IntCase{"99999999999999999999x", 0, range},
                                               IntCase{"-99999999999999999999 ", 0, range},
                                               IntCase{"0x1ffffffffffffffffg", 0, range},
                                               IntCase{"02777777777777777777777z", 0, range},
                                               IntCase{"1844674407370955161x", 0, syntax},
                                               IntCase{"x99999999999999999999", 0, syntax},
                                               // Fits in 64 unsigned bits: the range is
                                               // judged only after the last character.
                                               IntCase{"18446744073709551615x", 0, syntax},
                                               IntCase{"01777777777777777777777x", 0, syntax}),
                         testing_support::ByMember<&IntCase::text>{});

TEST(IntErrorText, NamesConversionQuotesValueAndGivesReason) {
  const auto error_text = [](std::string_view text, IntError error) {
    return testing_support::formed_text(
        [&](text::TextBuffer& out) { write_int_error(out, text, error); });
  };
  EXPECT_EQ(error_text("1e3", IntError::invalid_syntax),
            "parse_int64: parsing \"1e3\": invalid syntax");
  // One below INT64_MIN: the message repeats the text as typed, with its sign and prefix, rather
  // than a number worked out from it.
  EXPECT_EQ(error_text("-0x8000000000000001", IntError::out_of_range),
            "parse_int64: parsing \"-0x8000000000000001\": value out of range");
}

}  // namespace
}  // namespace rectangle::cli
