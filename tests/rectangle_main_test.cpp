#include "app/rectangle_main.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_stream.hpp"

namespace rectangle {
namespace {

using testing_support::FakeStream;

constexpr const char* kHelp =
    "Usage of rect:\n"
    "  -s1 int\n    \ts on sivu (default 3)\n"
    "  -s2 int\n    \ts on sivu (default 2)\n";

int run(std::vector<const char*> argv, FakeStream& out, FakeStream& err) {
  return rectangle_main(argv, out, err);
}

TEST(RectangleMain, WritesEachReportLineWithOneWrite) {
  FakeStream out, err;
  EXPECT_EQ(run({"rect", "-s1", "4", "-s2", "5"}, out, err), kExitReport);
  EXPECT_EQ(out.lines, (std::vector<std::string>{"pinta-ala 20\n", "piiri 18\n"}));
  EXPECT_EQ(err.text, "");
}

TEST(RectangleMain, HelpAndErrorsGoToErrorStreamOnly) {
  FakeStream out, err;
  EXPECT_EQ(run({"rect", "-help"}, out, err), kExitUsage);
  EXPECT_EQ(err.text, kHelp);
  EXPECT_TRUE(out.lines.empty());

  FakeStream out2, err2;
  EXPECT_EQ(run({"rect", "-s1"}, out2, err2), kExitUsage);
  EXPECT_EQ(err2.text, std::string("flag needs an argument: -s1\n") + kHelp);
  EXPECT_TRUE(out2.lines.empty());
}

TEST(RectangleMain, MissingInvocationNameGivesEmptyName) {
  FakeStream out, err;
  EXPECT_EQ(rectangle_main({}, out, err), kExitReport);
  EXPECT_EQ(out.text, "pinta-ala 6\npiiri 10\n");
}

struct FailureCase {
  std::vector<bool> fail_lines;
  std::string written;
  std::string error;
};

class WriteFailure : public testing::TestWithParam<FailureCase> {};

// A failed line does not stop the next one; the first failure is reported.
TEST_P(WriteFailure, ReportsFirstFailureAndExitsOne) {
  FakeStream out, err;
  out.fail_lines = GetParam().fail_lines;
  EXPECT_EQ(run({"rect"}, out, err), kExitWriteError);
  EXPECT_EQ(out.lines.size(), 2U);
  EXPECT_EQ(out.text, GetParam().written);
  EXPECT_EQ(err.text, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WriteFailure,
    testing::Values(FailureCase{{true, false}, "piiri 10\n", "write error: failure 1\n"},
                    FailureCase{{false, true}, "pinta-ala 6\n", "write error: failure 2\n"},
                    FailureCase{{true, true}, "", "write error: failure 1\n"}));

}  // namespace
}  // namespace rectangle
