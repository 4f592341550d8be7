// Runs the built command on every platform and compares its whole stdout,
// whole stderr and exit status, byte for byte. The table holds one command
// line for each kind of behaviour; the values themselves are the unit
// tests' business. A build that runs no unit tests (the command on musl,
// whose unit tests run in the build on the system's C library) runs the
// value rows here as well.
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
    testing::Values(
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
    testing::Values(CommandCase{"Short", {"-h"}, "", help_listing(), 2},
                    CommandCase{"Long", {"--help"}, "", help_listing(), 2},
                    CommandCase{
                        "BeforeABadOption", {"-s1", "1", "-help", "-x"}, "", help_listing(), 2}),
    ByName{});

INSTANTIATE_TEST_SUITE_P(
    Diagnostics, Command,
    testing::Values(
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

#ifdef RECTANGLE_NO_UNIT_TESTS
// The values, where no unit test checks them in this build.
INSTANTIATE_TEST_SUITE_P(
    Values, Command,
    testing::Values(
        CommandCase{"Zero", {"-s1", "0"}, report("0", "4"), "", 0},
        CommandCase{"Largest",
                    {"-s1", "0x7fffffffffffffff", "-s2", "2"},
                    report("18446744073709551614", "18446744073709551618"),
                    "",
                    0},
        CommandCase{"SmallestTimesMinusOne",
                    {"-s1", "-9223372036854775808", "-s2", "-1"},
                    report("9223372036854775808", "-18446744073709551618"),
                    "",
                    0},
        CommandCase{"TwoToThe62TimesTwo",
                    {"-s1", "4611686018427387904", "-s2", "2"},
                    report("9223372036854775808", "9223372036854775812"),
                    "",
                    0},
        // Products with one non-zero 32-bit limb left after the first
        // division by 10^9.
        CommandCase{"OneLimbLeftNegative",
                    {"-s1", "-9223372036854775808", "-s2", "8589934592000000000"},
                    report("-79228162514264337593543950336000000000", "-1266874889709551616"),
                    "",
                    0},
        CommandCase{"OneLimbLeftPositive",
                    {"-s1", "4611686018427387904", "-s2", "4000000000"},
                    report("18446744073709551616000000000", "9223372044854775808"),
                    "",
                    0},
        CommandCase{"OneLimbLeftSmall",
                    {"-s1", "2199023255552", "-s2", "9765625"},
                    report("21474836480000000000", "4398066042354"),
                    "",
                    0},
        CommandCase{"FirstWordNotAnOption", {"5", "-h"}, report("6", "10"), "", 0},
        CommandCase{"NonAsciiDashStops", {"\xe2\x80\x94s1", "zz"}, report("6", "10"), "", 0},
        CommandCase{"HelpSingleDashLong", {"-help"}, "", help_listing(), 2},
        CommandCase{"HelpDoubleDashShort", {"--h"}, "", help_listing(), 2},
        CommandCase{"HelpWithValue", {"-h=1"}, "", help_listing(), 2},
        CommandCase{"EqualsWithoutName", {"-=3"}, "", usage_error("bad flag syntax: -=3"), 2},
        CommandCase{
            "CaseMatters", {"-S1", "4"}, "", usage_error("flag provided but not defined: -S1"), 2},
        CommandCase{"NegativeNumberAsOption",
                    {"-5"},
                    "",
                    usage_error("flag provided but not defined: -5"),
                    2},
        CommandCase{"NeedsArgumentAfterOthers",
                    {"--s1", "1", "-s2"},
                    "",
                    usage_error("flag needs an argument: -s2"),
                    2},
        CommandCase{
            "OptionAsValue", {"-s1", "-s2"}, "", bad_value("\"-s2\"", "s1", "invalid syntax"), 2},
        CommandCase{"EmptyValue", {"-s1="}, "", bad_value("\"\"", "s1", "invalid syntax"), 2},
        CommandCase{"BadOctal", {"-s1", "08"}, "", bad_value("\"08\"", "s1", "invalid syntax"), 2},
        CommandCase{
            "HexWithoutDigits", {"-s1", "0x"}, "", bad_value("\"0x\"", "s1", "invalid syntax"), 2},
        CommandCase{
            "Underscore", {"-s1", "1_000"}, "", bad_value("\"1_000\"", "s1", "invalid syntax"), 2},
        CommandCase{"LoneMinus", {"-s1", "-"}, "", bad_value("\"-\"", "s1", "invalid syntax"), 2},
        CommandCase{
            "TwoSigns", {"-s1", "+-5"}, "", bad_value("\"+-5\"", "s1", "invalid syntax"), 2},
        CommandCase{"RangeBeforeSyntax",
                    {"-s1", "99999999999999999999a"},
                    "",
                    bad_value("\"99999999999999999999a\"", "s1", "value out of range"),
                    2},
        CommandCase{"Cjk",
                    {"-s1", "\xe6\x97\xa5\xe6\x9c\xac"},
                    "",
                    bad_value("\"\xe6\x97\xa5\xe6\x9c\xac\"", "s1", "invalid syntax"),
                    2}),
    ByName{});

// Every boundary in every base and sign, with s2 = 1: the area is the value
// itself and the perimeter 2 * value + 2; one past each is out of range.
std::vector<CommandCase> boundaries() {
  const std::string most = "9223372036854775807";
  const std::string least = "-9223372036854775808";
  std::vector<CommandCase> rows;
  for (const char* value : {"9223372036854775807", "+9223372036854775807", "0x7fffffffffffffff",
                            "+0X7FFFFFFFFFFFFFFF", "0777777777777777777777"}) {
    rows.push_back({"", {"-s2", "1", "-s1", value}, report(most, "18446744073709551616"), "", 0});
  }
  for (const char* value :
       {"-9223372036854775808", "-0x8000000000000000", "-01000000000000000000000"}) {
    rows.push_back({"", {"-s2", "1", "-s1", value}, report(least, "-18446744073709551614"), "", 0});
  }
  rows.push_back({"", {"-s2", "1", "-s1", "-0"}, report("0", "2"), "", 0});
  rows.push_back({"", {"-s2", "1", "-s1", "-0x1"}, report("-1", "0"), "", 0});
  for (const char* value :
       {"9223372036854775808", "+9223372036854775808", "-9223372036854775809", "0x8000000000000000",
        "-0x8000000000000001", "01000000000000000000000", "-01000000000000000000001",
        "18446744073709551615", "-18446744073709551616", "0xffffffffffffffff",
        "-0x10000000000000000", "01777777777777777777777", "02000000000000000000000"}) {
    const std::string quoted = std::string("\"") + value + '"';
    rows.push_back({"", {"-s1", value}, "", bad_value(quoted, "s1", "value out of range"), 2});
  }
  for (CommandCase& row : rows) row.name = identifier(row.args.back());
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Boundaries, Command, testing::ValuesIn(boundaries()), ByName{});
#endif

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
