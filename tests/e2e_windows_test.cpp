// What the command does on Windows beyond the portable table: arguments
// that arrive as UTF-16.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/e2e.hpp"
#include "tests/support/row_name.hpp"

namespace rectangle::testing_support {
namespace {

// The test spells each UTF-16 unit of its command line as UTF-8 would
// spell that code point, surrogates too: ED A0 80 is a lone U+D800.
struct SurrogateCase {
  std::string argument;
  std::string quoted;
};

class WindowsArguments : public testing::TestWithParam<SurrogateCase> {};

TEST_P(WindowsArguments, UnpairedSurrogatesBecomeReplacementCharacters) {
  const RunResult result = run_command({"-s1", GetParam().argument});
  EXPECT_EQ(result.err, bad_value(GetParam().quoted, "s1", "invalid syntax"));
  EXPECT_EQ(result.exit_status, 2);
}

// A lone high unit (D800, then x); two lows (DC00 DC00) and two highs
// (D800 DBFF), which pair with nothing.
INSTANTIATE_TEST_SUITE_P(Units, WindowsArguments,
                         testing_support::Rows(SurrogateCase{"\xed\xa0\x80x", "\"\xef\xbf\xbdx\""},
                                               SurrogateCase{"\xed\xb0\x80\xed\xb0\x80",
                                                             "\"\xef\xbf\xbd\xef\xbf\xbd\""},
                                               SurrogateCase{"\xed\xa0\x80\xed\xaf\xbf",
                                                             "\"\xef\xbf\xbd\xef\xbf\xbd\""}),
                         ByMember<&SurrogateCase::argument>{});

}  // namespace
}  // namespace rectangle::testing_support
