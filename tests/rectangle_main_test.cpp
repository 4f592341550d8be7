/*
 * Runs the whole command inside the test program: rectangle_main gets an argument vector and two
 * test streams, and the checks cover its exit code and what reached the streams. The recording
 * streams show how output was divided into writes and can be told to fail chosen ones. The last
 * suite swaps in fixed streams and an allocation counter, so that a call to operator new during a
 * run fails the row.
 */
#include "app/rectangle_main.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/allocation_counter.hpp"
#include "tests/support/fake_stream.hpp"
#include "tests/support/fixed_stream.hpp"
#include "tests/support/help_listing.hpp"
#include "tests/support/row_name.hpp"

namespace rectangle {
namespace {

using testing_support::FakeStream;
using testing_support::FixedStream;

// Built for the invocation name rect, which the runs compared with it pass as argv[0].
const std::string kHelp = testing_support::help_listing("rect");

int run(std::vector<const char*> argv, FakeStream& out, FakeStream& err) {
  return rectangle_main(argv, out, err);
}

TEST(RectangleMain, WritesEachReportLineWithOneWrite) {
  FakeStream out, err;
  EXPECT_EQ(run({"rect", "-s1", "4", "-s2", "5"}, out, err), kExitReport);
  EXPECT_EQ(out.writes, (std::vector<std::string>{"pinta-ala 20\n", "piiri 18\n"}));
  EXPECT_EQ(err.text, "");
}

TEST(RectangleMain, HelpAndErrorsGoToErrorStreamOnlyInOneWrite) {
  FakeStream out, err;
  EXPECT_EQ(run({"rect", "-help"}, out, err), kExitUsage);
  EXPECT_EQ(err.writes, std::vector<std::string>{kHelp});
  EXPECT_TRUE(out.writes.empty());

  // Fresh streams, because writes piles up over a stream's life and would still hold the help
  // text.
  FakeStream out2, err2;
  EXPECT_EQ(run({"rect", "-s1"}, out2, err2), kExitUsage);
  EXPECT_EQ(err2.writes,
            std::vector<std::string>{"flag needs an argument: -s1\n" + std::string(kHelp)});
  EXPECT_TRUE(out2.writes.empty());
}

TEST(RectangleMain, MissingInvocationNameGivesEmptyName) {
  FakeStream out, err;
  // With no options either, the default sides 3 and 2 apply: 3 * 2 = 6 and 2 * (3 + 2) = 10.
  EXPECT_EQ(rectangle_main({}, out, err), kExitReport);
  EXPECT_EQ(out.text, "pinta-ala 6\npiiri 10\n");
}

struct FailureCase {
  std::vector<bool> fail_writes;
  std::string written;
  std::string error;
};

class WriteFailure : public testing::TestWithParam<FailureCase> {};

// A failed line does not stop the next one; the first failure is reported.
TEST_P(WriteFailure, ReportsFirstFailureAndExitsOne) {
  FakeStream out, err;
  out.fail_writes = GetParam().fail_writes;
  EXPECT_EQ(run({"rect"}, out, err), kExitWriteError);
  // Failed attempts are recorded in writes too, while text holds only what succeeded, so a size of
  // 2 proves the second line was tried even when the first failed.
  EXPECT_EQ(out.writes.size(), 2U);
  EXPECT_EQ(out.text, GetParam().written);
  EXPECT_EQ(err.writes, std::vector<std::string>{GetParam().error});
}

// The third row tells first from last: both writes fail, yet failure 1 is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Lines, WriteFailure,
    testing_support::Rows(FailureCase{{true, false}, "piiri 10\n", "write error: failure 1\n"},
                          FailureCase{{false, true}, "pinta-ala 6\n", "write error: failure 2\n"},
                          FailureCase{{true, true}, "", "write error: failure 1\n"}),
    testing_support::ByMember<&FailureCase::fail_writes>{});

struct AllocationCase {
  const char* path;
  std::vector<const char*> argv;
  bool failing_stdout;
};

class NoAllocation : public testing::TestWithParam<AllocationCase> {};

TEST_P(NoAllocation, OnAnyPath) {
  // <long> stands for 200,000 bytes that each become an escape.
  std::vector<std::string> words;
  for (const char* word : GetParam().argv) {
    std::string text = word;
    if (const auto at = text.find("<long>"); at != std::string::npos) {
      text.replace(at, 6, std::string(200'000, '\x01'));
    }
    words.push_back(text);
  }
  // Pointers are taken only once words is full, since its growth would move the strings and could
  // leave earlier c_str() results dangling.
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  static FixedStream out;
  static FixedStream err;
  out.reset(GetParam().failing_stdout);
  err.reset(false);
  // Starts last, so that building the arguments is not counted.
  const testing_support::AllocationCounter counter;
  (void)rectangle_main(argv, out, err);
  EXPECT_EQ(counter.count(), 0U) << GetParam().path;
  // A run that wrote nothing would meet the zero count without proving anything.
  EXPECT_GT(out.size() + err.size(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NoAllocation,
    testing_support::Rows(AllocationCase{"report", {"rect", "-s1", "4", "-s2", "5"}, false},
                          AllocationCase{
                              "largest report", {"rect", "-s1=-9223372036854775808"}, false},
                          AllocationCase{"help", {"rect", "-h"}, false},
                          AllocationCase{"bad syntax", {"rect", "---<long>"}, false},
                          AllocationCase{"not defined", {"rect", "-<long>"}, false},
                          AllocationCase{"needs argument", {"rect", "-s2"}, false},
                          AllocationCase{"invalid value", {"rect", "-s1", "1e3"}, false},
                          AllocationCase{"long invalid value", {"rect", "-s1", "<long>"}, false},
                          AllocationCase{"failed write", {"rect"}, true}),
    testing_support::ByMember<&AllocationCase::path>{});

}  // namespace
}  // namespace rectangle
