// Runs the built command on every platform and compares its whole stdout,
// whole stderr and exit status, byte for byte. The table holds one command
// line for each kind of behaviour; the values themselves are the unit
// tests' business. A build that runs no unit tests (the command on musl,
// whose unit tests run in the build on the system's C library) runs the
// value rows (tests/support/command_rows.hpp) here instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/e2e.hpp"
#include "tests/support/row_name.hpp"

namespace rectangle::testing_support {
namespace {

TEST_P(Command, WritesExactBytesAndStatus) {
  const CommandCase& c = GetParam();
  const RunResult result = run_command(c.args);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.exit_status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, Command,
    testing_support::Rows(
        CommandCase{"Defaults", {}, report("6", "10"), "", 0},
        CommandCase{"BothSides", {"-s1", "4", "-s2", "5"}, report("20", "18"), "", 0},
        CommandCase{"EqualsAndDoubleDash", {"-s1=4", "--s2=5"}, report("20", "18"), "", 0},
        CommandCase{"NegativeValueAfterOption", {"--s1", "-4"}, report("-8", "-4"), "", 0},
        CommandCase{
            "OctalAndHexadecimal", {"-s1", "017", "-s2", "+0X1f"}, report("465", "92"), "", 0},
        CommandCase{"ExactBeyond64Bits",
                    {"-s1", "-9223372036854775808", "-s2", "-9223372036854775808"},
                    report("85070591730234615865843651857942052864", "-36893488147419103232"),
                    "",
                    0},
        CommandCase{"StopsAtNonOption", {"-s1", "5", "x", "-s2", "9"}, report("10", "14"), "", 0},
        CommandCase{"StopsAtLoneDash", {"-", "-s1", "zz"}, report("6", "10"), "", 0},
        CommandCase{"StopsAfterDoubleDash", {"--", "-s1", "zz"}, report("6", "10"), "", 0},
        CommandCase{"StopsAtEmptyArgument", {"", "-s1", "zz"}, report("6", "10"), "", 0}),
    ByName{});

INSTANTIATE_TEST_SUITE_P(
    Help, Command,
    testing_support::Rows(
        CommandCase{"Short", {"-h"}, "", help_listing(), 2},
        CommandCase{"Long", {"--help"}, "", help_listing(), 2},
        CommandCase{"BeforeABadOption", {"-s1", "1", "-help", "-x"}, "", help_listing(), 2}),
    ByName{});

INSTANTIATE_TEST_SUITE_P(
    Diagnostics, Command,
    testing_support::Rows(
        CommandCase{"BadSyntax", {"---s1"}, "", usage_error("bad flag syntax: ---s1"), 2},
        CommandCase{
            "NotDefined", {"-x=1"}, "", usage_error("flag provided but not defined: -x"), 2},
        CommandCase{"NeedsArgument", {"-s2"}, "", usage_error("flag needs an argument: -s2"), 2},
        CommandCase{
            "InvalidSyntax", {"-s1", "1e3"}, "", bad_value("\"1e3\"", "s1", "invalid syntax"), 2},
        CommandCase{"OutOfRange",
                    {"-s2", "9223372036854775808"},
                    "",
                    bad_value("\"9223372036854775808\"", "s2", "value out of range"),
                    2},
        CommandCase{"QuotedAsUtf8WithEscapes",
                    {"-s1", "\xc3\xa4\"b\\c\x7f"},
                    "",
                    bad_value("\"\xc3\xa4\\\"b\\\\c\\u007f\"", "s1", "invalid syntax"),
                    2}),
    ByName{});

// The value rows, where no unit test runs them against this build's code.
std::vector<CommandCase> unless_unit_tested(std::vector<CommandCase> rows) {
  if (!command_under_test().value_rows) rows.clear();
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Values, Command, testing::ValuesIn(unless_unit_tested(value_rows())),
                         ByName{});
INSTANTIATE_TEST_SUITE_P(Boundaries, Command,
                         testing::ValuesIn(unless_unit_tested(boundary_rows())), ByName{});

// The header of the help listing shows the command as it was invoked.
TEST(InvocationName, HeaderShowsItAsGiven) {
  for (const std::string name :
       {"rectangle", "./build/rectangle", "/usr/bin/x y", "\xc3\xa4", ""}) {
    const RunResult result = run_program(command(), {name, "-h"});
    EXPECT_EQ(result.err, help_listing(name)) << "invoked as \"" << name << '"';
    EXPECT_EQ(result.exit_status, 2);
  }
}

class FailingStdout : public testing::TestWithParam<StdoutTarget> {};

// The line names the system's own description of the failure.
TEST_P(FailingStdout, ReportedOnErrorStreamWithStatusOne) {
  const RunResult result = run_command({"-s1", "4"}, GetParam());
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "write error: " + write_failure_text(GetParam()) + "\n");
  EXPECT_EQ(result.exit_status, 1);
}

INSTANTIATE_TEST_SUITE_P(Targets, FailingStdout, testing::ValuesIn(failing_stdout_targets()),
                         [](const testing::TestParamInfo<StdoutTarget>& row) {
                           return std::string(stdout_target_name(row.param));
                         });

// Help and diagnostics go to standard error, whatever befalls standard
// output, and keep their status.
TEST(HelpAndDiagnostics, KeepStatusTwoWhateverStdoutIs) {
  const RunResult help = run_command({"-h"}, StdoutTarget::closed);
  EXPECT_EQ(help.exit_status, 2);
  EXPECT_EQ(help.err, help_listing());
  const RunResult piped = run_command({"-x"}, StdoutTarget::broken_pipe);
  EXPECT_EQ(piped.exit_status, 2);
  EXPECT_EQ(piped.err, usage_error("flag provided but not defined: -x"));
}

// Hostile command lines get their exact output, however large.
TEST(Stress, ManyArguments) {
#ifdef _WIN32
  // A Windows command line holds at most 32,767 characters.
  constexpr int kPairs = 3'000;  // 6,000 arguments
#else
  constexpr int kPairs = 50'000;  // 100,000 arguments
#endif
  std::vector<std::string> args;
  for (int i = 0; i < kPairs; ++i) {
    args.emplace_back(i % 2 == 0 ? "-s1" : "--s2");
    args.push_back(std::to_string(i));
  }
  const RunResult result = run_command(args);
  const long long s1 = kPairs - 2;  // the last even i
  const long long s2 = kPairs - 1;
  EXPECT_EQ(result.out, report(std::to_string(s1 * s2), std::to_string(2 * (s1 + s2))));
  EXPECT_EQ(result.exit_status, 0);
}

}  // namespace
}  // namespace rectangle::testing_support
