#include "number/wide_integer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "app/report.hpp"
#include "tests/support/decimal_strings.hpp"
#include "tests/support/row_name.hpp"
#include "text/decimal.hpp"

namespace rectangle {
namespace {

std::string decimal(const number::WideInteger& value) {
  char text[text::kMaxDecimalSize];
  return {text, text::format_decimal(text, value)};
}

// The edges of every width the arithmetic works in: 0, ±1, ±2, ±2^31,
// ±2^32, ±2^62, 2^63 - 1 and -2^63.
constexpr std::int64_t kEdges[] = {0,
                                   1,
                                   -1,
                                   2,
                                   -2,
                                   INT64_C(1) << 31,
                                   -(INT64_C(1) << 31),
                                   INT64_C(1) << 32,
                                   -(INT64_C(1) << 32),
                                   INT64_C(1) << 62,
                                   -(INT64_C(1) << 62),
                                   INT64_MAX,
                                   INT64_MIN};

class EdgePair : public testing::TestWithParam<std::tuple<std::int64_t, std::int64_t>> {};

// Every pair, against the same numbers worked out digit by digit.
TEST_P(EdgePair, AreaAndPerimeterAreExact) {
  const auto [s1, s2] = GetParam();
  EXPECT_EQ(decimal(area(s1, s2)), testing_support::expected_area(s1, s2));
  EXPECT_EQ(decimal(perimeter(s1, s2)), testing_support::expected_perimeter(s1, s2));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EdgePair, testing::Combine(testing::ValuesIn(kEdges), testing::ValuesIn(kEdges)),
    [](const testing::TestParamInfo<std::tuple<std::int64_t, std::int64_t>>& row) {
      return testing_support::identifier(
          std::vector<std::int64_t>{std::get<0>(row.param), std::get<1>(row.param)});
    });

TEST(WideInteger, ZeroIsNeverNegative) {
  EXPECT_FALSE(number::product(0, -5).negative);
  EXPECT_FALSE(number::product(INT64_MIN, 0).negative);
  EXPECT_FALSE(number::sum(-7, 7).negative);
  EXPECT_EQ(number::twice(number::sum(INT64_MIN, INT64_MIN)),
            (number::WideInteger{true, 2, 0}));  // -2^65
  EXPECT_EQ(number::product(INT64_MIN, INT64_MIN),
            (number::WideInteger{false, UINT64_C(1) << 62, 0}));  // 2^126
}

// The tests above compare results whole: a comparison blind to one part
// would let a wrong sign or half through.
TEST(WideInteger, EqualOnlyInSignAndBothHalves) {
  constexpr number::WideInteger kValue{true, 1, 2};
  EXPECT_EQ(kValue, (number::WideInteger{true, 1, 2}));
  EXPECT_NE(kValue, (number::WideInteger{false, 1, 2}));
  EXPECT_NE(kValue, (number::WideInteger{true, 0, 2}));
  EXPECT_NE(kValue, (number::WideInteger{true, 1, 3}));
}

TEST(Decimal, SixtyFourBitValuesAndGroupEdges) {
  char text[text::kMaxDecimalSize];
  EXPECT_EQ(std::string(text, text::format_decimal(text, INT64_MIN)), "-9223372036854775808");
  EXPECT_EQ(std::string(text, text::format_decimal(text, std::int64_t{0})), "0");
  // Groups of nine digits that are zero or short keep their zeros.
  EXPECT_EQ(decimal({false, 1, 0}), "18446744073709551616");  // 2^64
  EXPECT_EQ(decimal(number::product(1'000'000'000'000'000'000, 100)), "100000000000000000000");
  EXPECT_EQ(decimal(number::product(-1'000'000'007, 1'000'000'000'000'000'000)),
            "-1000000007000000000000000000");
  EXPECT_EQ(decimal({false, UINT64_MAX, UINT64_MAX}), "340282366920938463463374607431768211455");
  // The widest the type holds, -(2^128 - 1), fills the room promised for it
  // (the sanitizers' build sees a byte past it).
  EXPECT_EQ(decimal({true, UINT64_MAX, UINT64_MAX}), "-340282366920938463463374607431768211455");
  EXPECT_EQ(decimal({true, UINT64_MAX, UINT64_MAX}).size(), text::kMaxDecimalSize);
  // 5 * 2^32 * 10^9 + 1: after the first group only the third limb is set,
  // so the test for the last group must look at every limb.
  EXPECT_EQ(decimal({false, 1, 3028092406290448385U}), "21474836480000000001");
  // A middle group whose first digits are zeros: 50 000012345 123456789.
  EXPECT_EQ(decimal({false, 2, 13106524197704353557U}), "50000012345123456789");
}

}  // namespace
}  // namespace rectangle
