/*
 * Checks the two report lines, label, value and newline, against decimal strings for pairs of
 * signed 64-bit sides. The same pair goes through area and perimeter, and ReportLine formats both
 * results, which are compared as bytes. Rows cover zeros, mixed signs and the extremes of the
 * type.
 */
#include "app/report.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/row_name.hpp"

namespace rectangle {
namespace {

struct ReportCase {
  std::int64_t s1;
  std::int64_t s2;
  // Strings, because a value such as 18446744073709551614 does not fit std::int64_t.
  std::string area;
  std::string perimeter;
};

class Report : public testing::TestWithParam<ReportCase> {};

TEST_P(Report, ExactAreaAndPerimeterLines) {
  const ReportCase& c = GetParam();
  EXPECT_EQ(ReportLine("pinta-ala", area(c.s1, c.s2)).bytes(), "pinta-ala " + c.area + "\n");
  EXPECT_EQ(ReportLine("piiri", perimeter(c.s1, c.s2)).bytes(), "piiri " + c.perimeter + "\n");
}

// Signs can cancel in one result only: INT64_MIN and INT64_MAX add up to -1, so the perimeter is
// -2 while the area has 38 digits.
INSTANTIATE_TEST_SUITE_P(
    Sides, Report,
    testing_support::Rows(
        ReportCase{3, 2, "6", "10"}, ReportCase{4, 5, "20", "18"}, ReportCase{-4, 2, "-8", "-4"},
        ReportCase{0, 7, "0", "14"}, ReportCase{0, 0, "0", "0"}, ReportCase{-3, -3, "9", "-12"},
        // Results beyond 64 bits are printed exactly, not wrapped.
        ReportCase{INT64_MAX, 2, "18446744073709551614", "18446744073709551618"},
        ReportCase{INT64_MIN, -1, "9223372036854775808", "-18446744073709551618"},
        ReportCase{INT64_C(1) << 62, 2, "9223372036854775808", "9223372036854775812"},
        ReportCase{INT64_MAX, INT64_MAX, "85070591730234615847396907784232501249",
                   "36893488147419103228"},
        ReportCase{INT64_MIN, INT64_MIN, "85070591730234615865843651857942052864",
                   "-36893488147419103232"},
        ReportCase{INT64_MIN, INT64_MAX, "-85070591730234615856620279821087277056", "-2"},
        ReportCase{10'000'000'000, 1'000'000'000, "10000000000000000000", "22000000000"},
        ReportCase{10'000'000'000, 10'000'000'000, "100000000000000000000", "40000000000"}),
    [](const testing::TestParamInfo<ReportCase>& row) {
      // Named by both sides, so a pair may appear only once: GoogleTest needs distinct row names.
      return testing_support::identifier(std::vector<std::int64_t>{row.param.s1, row.param.s2});
    });

}  // namespace
}  // namespace rectangle
