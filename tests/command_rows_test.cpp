// The value rows, run through the main routine in this program: the whole
// of what it writes to each stream, and its status.
#include "tests/support/command_rows.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/rectangle_main.hpp"
#include "tests/support/fake_stream.hpp"

namespace rectangle::testing_support {
namespace {

class CommandRows : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandRows, WritesExactBytesAndStatus) {
  const CommandCase& c = GetParam();
  std::vector<const char*> argv{"rectangle"};
  for (const std::string& arg : c.args) argv.push_back(arg.c_str());
  FakeStream out, err;
  EXPECT_EQ(rectangle_main(argv, out, err), c.status);
  EXPECT_EQ(out.text, c.out);
  EXPECT_EQ(err.text, c.err);
}

INSTANTIATE_TEST_SUITE_P(Values, CommandRows, testing::ValuesIn(value_rows()), ByName{});
INSTANTIATE_TEST_SUITE_P(Boundaries, CommandRows, testing::ValuesIn(boundary_rows()), ByName{});

}  // namespace
}  // namespace rectangle::testing_support
