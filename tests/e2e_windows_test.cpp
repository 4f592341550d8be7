// What the command does on Windows beyond the portable table: arguments
// that arrive as UTF-16.
#include <gtest/gtest.h>

#include "tests/support/e2e.hpp"

namespace rectangle::testing_support {
namespace {

TEST(WindowsArguments, UnpairedSurrogateBecomesReplacementCharacter) {
  // ED A0 80 is how the test spells a lone U+D800 in its command line.
  const RunResult result = run_command({"-s1", "\xed\xa0\x80x"});
  EXPECT_EQ(result.err, bad_value("\"\xef\xbf\xbdx\"", "s1", "invalid syntax"));
  EXPECT_EQ(result.exit_status, 2);
}

}  // namespace
}  // namespace rectangle::testing_support
