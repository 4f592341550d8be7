// Runs the built command and compares its whole stdout, whole stderr and exit
// status, byte for byte. The command is the one just built, or the program
// named by the first argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/process.hpp"

namespace rectangle {
namespace {

using testing_support::run_program;
using testing_support::RunResult;
using testing_support::StdoutTarget;

// Every test that starts the command reads this when its body runs, so main's replacement applies
// to them all. The case tables take no value from it, since they are built without waiting for a
// replacement.
std::string g_program = RECTANGLE_PROGRAM;  // NOLINT: may be replaced once by main

// The default name has to equal the one that with_name puts in front. Tests that pass another
// invocation name hand the same name in here, because the header repeats it.
std::string help(const std::string& name = "rectangle") {
  return "Usage of " + name +
         ":\n"
         "  -s1 int\n    \ts on sivu (default 3)\n"
         "  -s2 int\n    \ts on sivu (default 2)\n";
}

// Takes its own copy of the list, so the insertion at the front never touches a case's arguments.
// Without the name in front, the first real argument would be taken as the invocation name and
// never parsed. An empty list becomes a list of one.
std::vector<std::string> with_name(std::vector<std::string> args) {
  args.insert(args.begin(), "rectangle");
  return args;
}

// One row: a command line and the result it must give. The report goes to out with status 0. Help
// and diagnostics go to err with status 2 and leave out empty.
struct E2eCase {
  std::vector<std::string> args;  // after the invocation name
  std::string out;
  std::string err;
  int status;
};

// Takes decimal text rather than integers because expected results outgrow 64 bits: the area
// -79228162514264337593543950336000000000 in the table below fits no standard integer type.
std::string report(const std::string& area, const std::string& perimeter) {
  return "pinta-ala " + area + "\npiiri " + perimeter + "\n";
}

// The usage text follows every usage diagnostic, under the default invocation name, so this fits
// only runs whose arguments went through with_name.
std::string usage_error(const std::string& diagnostic) { return diagnostic + "\n" + help(); }

// The quoted value occurs twice, so the message grows by two bytes for each quoted byte. A quoted
// form of 200,002 bytes gives 400,004, and the fixed text, the two-letter name and the usage text
// add 161, which makes 400,165. The caller supplies the quotes and escapes; nothing is escaped
// here.
std::string bad_value(const std::string& quoted, const std::string& name,
                      const std::string& reason) {
  return usage_error("invalid value " + quoted + " for flag -" + name + ": parse_int64: parsing " +
                     quoted + ": " + reason);
}

// Holds no state. The tables below share this one fixture and body, so a new group of command
// lines needs only another instantiation with a prefix of its own.
class Command : public testing::TestWithParam<E2eCase> {};

// The three checks are EXPECT rather than ASSERT, so a failing row shows its output, its
// diagnostic and its status together.
TEST_P(Command, WritesExactBytesAndStatus) {
  const E2eCase& c = GetParam();
  const RunResult result = run_program(g_program, with_name(c.args));
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.exit_status, c.status);
}

// With the defaults 3 and 2 the area is 3 * 2 = 6 and the perimeter 2 * (3 + 2) = 10. A leading 0
// means octal and 0x hexadecimal, so 017 and +0X1f are 15 and 31, giving 465 and 92. In the last
// rows the first argument that is not a flag ends the parse: "zz" after it is never read as a
// number, and "-s1 5 x -s2 9" keeps s2 at 2, hence 10 and 14.
INSTANTIATE_TEST_SUITE_P(
    Reports, Command,
    testing::Values(E2eCase{{}, report("6", "10"), "", 0},
                    E2eCase{{"-s1", "4", "-s2", "5"}, report("20", "18"), "", 0},
                    E2eCase{{"-s1=4", "--s2=5"}, report("20", "18"), "", 0},
                    E2eCase{{"--s1", "-4"}, report("-8", "-4"), "", 0},
                    E2eCase{{"-s1", "0"}, report("0", "4"), "", 0},
                    E2eCase{{"-s1", "0x7fffffffffffffff", "-s2", "2"},
                            report("18446744073709551614", "18446744073709551618"),
                            "",
                            0},
                    E2eCase{{"-s1", "-9223372036854775808", "-s2", "-1"},
                            report("9223372036854775808", "-18446744073709551618"),
                            "",
                            0},
                    E2eCase{{"-s1", "4611686018427387904", "-s2", "2"},
                            report("9223372036854775808", "9223372036854775812"),
                            "",
                            0},
                    E2eCase{{"-s1", "017", "-s2", "+0X1f"}, report("465", "92"), "", 0},
                    // Products with one non-zero 32-bit limb left after the first
                    // division by 10^9.
                    E2eCase{
                        {"-s1", "-9223372036854775808", "-s2", "8589934592000000000"},
                        report("-79228162514264337593543950336000000000", "-1266874889709551616"),
                        "",
                        0},
                    E2eCase{{"-s1", "4611686018427387904", "-s2", "4000000000"},
                            report("18446744073709551616000000000", "9223372044854775808"),
                            "",
                            0},
                    E2eCase{{"-s1", "2199023255552", "-s2", "9765625"},
                            report("21474836480000000000", "4398066042354"),
                            "",
                            0},
                    E2eCase{{"5", "-h"}, report("6", "10"), "", 0},
                    E2eCase{{"-s1", "5", "x", "-s2", "9"}, report("10", "14"), "", 0},
                    E2eCase{{"-", "-s1", "zz"}, report("6", "10"), "", 0},
                    E2eCase{{"--", "-s1", "zz"}, report("6", "10"), "", 0},
                    E2eCase{{"", "-s1", "zz"}, report("6", "10"), "", 0},
                    E2eCase{{"\xe2\x80\x94s1", "zz"}, report("6", "10"), "", 0}));

// Help that was asked for still goes to stderr with status 2, and stdout stays empty. A value
// attached to -h is ignored. Parsing ends at the help flag, so the undefined -x after -help is not
// reported.
INSTANTIATE_TEST_SUITE_P(Help, Command,
                         testing::Values(E2eCase{{"-h"}, "", help(), 2},
                                         E2eCase{{"-help"}, "", help(), 2},
                                         E2eCase{{"--h"}, "", help(), 2},
                                         E2eCase{{"--help"}, "", help(), 2},
                                         E2eCase{{"-h=1"}, "", help(), 2},
                                         E2eCase{{"-s1", "1", "-help", "-x"}, "", help(), 2}));

// A flag that needs a value takes the next argument whatever it looks like, so "-s1 -s2" complains
// about the value "-s2". An undefined flag is named without its "=value" part. Digits that already
// overflow win over a bad character after them: 99999999999999999999a is out of range, not a
// syntax error. In the quoted form printable UTF-8 stays as it is, while quotes, backslashes and
// the 0x7f control character are escaped.
INSTANTIATE_TEST_SUITE_P(
    Diagnostics, Command,
    testing::Values(
        E2eCase{{"---s1"}, "", usage_error("bad flag syntax: ---s1"), 2},
        E2eCase{{"-=3"}, "", usage_error("bad flag syntax: -=3"), 2},
        E2eCase{{"-S1", "4"}, "", usage_error("flag provided but not defined: -S1"), 2},
        E2eCase{{"-x=1"}, "", usage_error("flag provided but not defined: -x"), 2},
        E2eCase{{"-5"}, "", usage_error("flag provided but not defined: -5"), 2},
        E2eCase{{"-s2"}, "", usage_error("flag needs an argument: -s2"), 2},
        E2eCase{{"--s1", "1", "-s2"}, "", usage_error("flag needs an argument: -s2"), 2},
        E2eCase{{"-s1", "-s2"}, "", bad_value("\"-s2\"", "s1", "invalid syntax"), 2},
        E2eCase{{"-s1="}, "", bad_value("\"\"", "s1", "invalid syntax"), 2},
        E2eCase{{"-s1", "08"}, "", bad_value("\"08\"", "s1", "invalid syntax"), 2},
        E2eCase{{"-s1", "0x"}, "", bad_value("\"0x\"", "s1", "invalid syntax"), 2},
        E2eCase{{"-s1", "1e3"}, "", bad_value("\"1e3\"", "s1", "invalid syntax"), 2},
        E2eCase{{"-s1", "1_000"}, "", bad_value("\"1_000\"", "s1", "invalid syntax"), 2},
        E2eCase{{"-s1", "-"}, "", bad_value("\"-\"", "s1", "invalid syntax"), 2},
        E2eCase{{"-s1", "+-5"}, "", bad_value("\"+-5\"", "s1", "invalid syntax"), 2},
        E2eCase{{"-s2", "9223372036854775808"},
                "",
                bad_value("\"9223372036854775808\"", "s2", "value out of range"),
                2},
        E2eCase{{"-s1", "99999999999999999999a"},
                "",
                bad_value("\"99999999999999999999a\"", "s1", "value out of range"),
                2},
        E2eCase{{"-s1", "0x8000000000000000"},
                "",
                bad_value("\"0x8000000000000000\"", "s1", "value out of range"),
                2},
        E2eCase{{"-s1", "\xc3\xa4"}, "", bad_value("\"\xc3\xa4\"", "s1", "invalid syntax"), 2},
        E2eCase{{"-s1", "\xe6\x97\xa5\xe6\x9c\xac"},
                "",
                bad_value("\"\xe6\x97\xa5\xe6\x9c\xac\"", "s1", "invalid syntax"),
                2},
        E2eCase{{"-s1", "a\"b\\c\x7f"},
                "",
                bad_value(R"("a\"b\\c\u007f")", "s1", "invalid syntax"),
                2}));

#ifndef _WIN32
// Bytes that are not UTF-8 reach the command only on systems with byte arguments.
INSTANTIATE_TEST_SUITE_P(
    RawBytes, Command,
    testing::Values(
        E2eCase{{"-s1", "\xff\x80\xc3\t\n"},
                "",
                bad_value(R"("\xff\x80\xc3\t\n")", "s1", "invalid syntax"),
                2},
        E2eCase{{"-s1\xff", "1"}, "", usage_error("flag provided but not defined: -s1\xff"), 2},
        E2eCase{{"---\xfe"}, "", usage_error("bad flag syntax: ---\xfe"), 2}));
#endif

// Every boundary in every base and sign, with s2 = 1: the area is the value
// itself and the perimeter 2 * value + 2.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, Command,
    testing::Values(E2eCase{{"-s2", "1", "-s1", "9223372036854775807"},
                            report("9223372036854775807", "18446744073709551616"),
                            "",
                            0},
                    E2eCase{{"-s2", "1", "-s1", "+9223372036854775807"},
                            report("9223372036854775807", "18446744073709551616"),
                            "",
                            0},
                    E2eCase{{"-s2", "1", "-s1", "0x7fffffffffffffff"},
                            report("9223372036854775807", "18446744073709551616"),
                            "",
                            0},
                    E2eCase{{"-s2", "1", "-s1", "+0X7FFFFFFFFFFFFFFF"},
                            report("9223372036854775807", "18446744073709551616"),
                            "",
                            0},
                    E2eCase{{"-s2", "1", "-s1", "0777777777777777777777"},
                            report("9223372036854775807", "18446744073709551616"),
                            "",
                            0},
                    E2eCase{{"-s2", "1", "-s1", "-9223372036854775808"},
                            report("-9223372036854775808", "-18446744073709551614"),
                            "",
                            0},
                    E2eCase{{"-s2", "1", "-s1", "-0x8000000000000000"},
                            report("-9223372036854775808", "-18446744073709551614"),
                            "",
                            0},
                    E2eCase{{"-s2", "1", "-s1", "-01000000000000000000000"},
                            report("-9223372036854775808", "-18446744073709551614"),
                            "",
                            0},
                    E2eCase{{"-s2", "1", "-s1", "-0"}, report("0", "2"), "", 0},
                    E2eCase{{"-s2", "1", "-s1", "-0x1"}, report("-1", "0"), "", 0}));

// The accepted range is -2^63 to 2^63 - 1, and these rows start one step outside it in each base.
// Others lie at or near 2^64, where a parser that wrapped around would accept a wrong number:
// -18446744073709551616 would become 0. The diagnostic repeats the sign, prefix and leading zeros
// exactly as typed.
INSTANTIATE_TEST_SUITE_P(
    PastBoundaries, Command,
    testing::Values(E2eCase{{"-s1", "9223372036854775808"},
                            "",
                            bad_value("\"9223372036854775808\"", "s1", "value out of range"),
                            2},
                    E2eCase{{"-s1", "+9223372036854775808"},
                            "",
                            bad_value("\"+9223372036854775808\"", "s1", "value out of range"),
                            2},
                    E2eCase{{"-s1", "-9223372036854775809"},
                            "",
                            bad_value("\"-9223372036854775809\"", "s1", "value out of range"),
                            2},
                    E2eCase{{"-s1", "0x8000000000000000"},
                            "",
                            bad_value("\"0x8000000000000000\"", "s1", "value out of range"),
                            2},
                    E2eCase{{"-s1", "-0x8000000000000001"},
                            "",
                            bad_value("\"-0x8000000000000001\"", "s1", "value out of range"),
                            2},
                    E2eCase{{"-s1", "01000000000000000000000"},
                            "",
                            bad_value("\"01000000000000000000000\"", "s1", "value out of range"),
                            2},
                    E2eCase{{"-s1", "-01000000000000000000001"},
                            "",
                            bad_value("\"-01000000000000000000001\"", "s1", "value out of range"),
                            2},
                    E2eCase{{"-s1", "18446744073709551615"},
                            "",
                            bad_value("\"18446744073709551615\"", "s1", "value out of range"),
                            2},
                    E2eCase{{"-s1", "-18446744073709551616"},
                            "",
                            bad_value("\"-18446744073709551616\"", "s1", "value out of range"),
                            2},
                    E2eCase{{"-s1", "0xffffffffffffffff"},
                            "",
                            bad_value("\"0xffffffffffffffff\"", "s1", "value out of range"),
                            2},
                    E2eCase{{"-s1", "-0x10000000000000000"},
                            "",
                            bad_value("\"-0x10000000000000000\"", "s1", "value out of range"),
                            2},
                    E2eCase{{"-s1", "01777777777777777777777"},
                            "",
                            bad_value("\"01777777777777777777777\"", "s1", "value out of range"),
                            2},
                    E2eCase{{"-s1", "02000000000000000000000"},
                            "",
                            bad_value("\"02000000000000000000000\"", "s1", "value out of range"),
                            2}));

// The name is shown whole, with no directory stripped and no quoting of the space or the non-ASCII
// letter. An empty name leaves the header as "Usage of :".
TEST(InvocationName, HeaderShowsItAsGiven) {
  for (const std::string name :
       {"rectangle", "./build/rectangle", "/usr/bin/x y", "\xc3\xa4", ""}) {
    // The name is passed directly as the first element instead of through with_name, which would
    // put "rectangle" before it and turn the name under test into an ordinary argument.
    const RunResult result = run_program(g_program, {name, "-h"});
    EXPECT_EQ(result.err, help(name));
    EXPECT_EQ(result.exit_status, 2);
  }
}

#if !defined(_WIN32) && !defined(RECTANGLE_EMULATOR)
// An emulator always passes an invocation name.
TEST(InvocationName, NoArgumentsAtAllStillReports) {
  // The list is empty even of a name, so the command starts with an argument count of zero. It
  // must not count on a first argument being there, and it reports the defaults.
  const RunResult result = run_program(g_program, {});
  EXPECT_EQ(result.out, report("6", "10"));
  EXPECT_EQ(result.exit_status, 0);
}
#endif

// The parameter says how stdout is made to fail; the command line is the same for each. Failures
// that can raise a signal on POSIX have fixtures of their own below.
class WriteFailure : public testing::TestWithParam<StdoutTarget> {};

// The line names the system's own description of the failure.
TEST_P(WriteFailure, ReportedOnErrorStreamWithStatusOne) {
  // These arguments are valid, so the failing write is the only thing that can go wrong. That is
  // what separates status 1 here from status 2 for a usage error.
  const RunResult result = run_program(g_program, with_name({"-s1", "4"}), GetParam());
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "write error: " + testing_support::write_failure_text(GetParam()) + "\n");
  EXPECT_EQ(result.exit_status, 1);
}

#ifdef _WIN32
// Windows has no SIGPIPE: a reader that has gone is a write error too.
INSTANTIATE_TEST_SUITE_P(Stdout, WriteFailure,
                         testing::Values(StdoutTarget::closed, StdoutTarget::broken_pipe));
#else
// A broken pipe is left out here because its outcome depends on how SIGPIPE is set: by default the
// command dies without any line on stderr. BrokenPipe covers it instead.
INSTANTIATE_TEST_SUITE_P(Stdout, WriteFailure,
                         testing::Values(StdoutTarget::full_device, StdoutTarget::closed));

// A row describes one of two endings. Either a signal ends the command, with that number and
// status -1, or the command exits by itself, with signal 0 and a real status.
struct SigpipeCase {
  testing_support::SigpipeDisposition disposition;
  int signal;
  std::string err;
  int status;
};

class BrokenPipe : public testing::TestWithParam<SigpipeCase> {};

// A reader that has gone: by default the signal ends the command silently,
// as it ends any filter; ignored or blocked, the write fails with EPIPE.
TEST_P(BrokenPipe, FollowsTheSignalDisposition) {
  testing_support::ChildSetup setup;
  setup.target = StdoutTarget::broken_pipe;
  // An ignored signal and a blocked one both stay so across exec, so the command starts with
  // whatever its parent arranged. It has to cope with all three settings.
  setup.sigpipe = GetParam().disposition;
  const RunResult result = run_program(g_program, with_name({}), setup);
  EXPECT_EQ(result.signal, GetParam().signal);
  EXPECT_EQ(result.err, GetParam().err);
  EXPECT_EQ(result.exit_status, GetParam().status);
}

// Only the default row has an empty err: the signal ends the command before it can report
// anything. The other two rows differ in how the signal is held off but must look the same from
// outside.
INSTANTIATE_TEST_SUITE_P(
    Dispositions, BrokenPipe,
    testing::Values(
        SigpipeCase{testing_support::SigpipeDisposition::default_action, SIGPIPE, "", -1},
        SigpipeCase{
            testing_support::SigpipeDisposition::ignored, 0,
            "write error: " + testing_support::write_failure_text(StdoutTarget::broken_pipe) + "\n",
            1},
        SigpipeCase{
            testing_support::SigpipeDisposition::blocked, 0,
            "write error: " + testing_support::write_failure_text(StdoutTarget::broken_pipe) + "\n",
            1}));

// As in SigpipeCase, status -1 goes with a signal and signal 0 with a real exit status.
struct FileSizeCase {
  bool sigxfsz_ignored;
  int signal;
  std::string err;
  int status;
};

class FileSizeLimit : public testing::TestWithParam<FileSizeCase> {};

// A shell reports a command ended by SIGXFSZ as 128 plus its number, the
// status that the manual gives: 153, but 159 on MIPS, which numbers its
// signals differently.
#if defined(__mips__)
static_assert(SIGXFSZ == 31);
#elif defined(__linux__)
// Stops the build if the number behind the documented status 128 + 25 = 153 does not hold on the
// target.
static_assert(SIGXFSZ == 25);
#endif

// A file-size limit cuts the first line short, and the write of the rest
// passes the limit. By default SIGXFSZ ends the command there, silently;
// ignored, that write fails with the system's own reason, and the second
// line is still attempted.
TEST_P(FileSizeLimit, FollowsTheSignalDisposition) {
#ifdef RECTANGLE_INSTRUMENTED
  // The macro returns from the test body, so nothing below it runs in an instrumented build.
  GTEST_SKIP() << "an instrumented command writes files of its own at exit";
#endif
  testing_support::ChildSetup setup;
  // The 1,020 bytes already in the file leave room for 1,024 - 1,020 = 4 more under the limit.
  // These are "pint", the start of "pinta-ala 6". Changing either number changes the text expected
  // below.
  setup.stdout_before = std::string(1020, '\0');
  setup.file_size_limit = 1024;
  setup.sigxfsz_ignored = GetParam().sigxfsz_ignored;
  const RunResult result = run_program(g_program, with_name({}), setup);
  // Holds for both rows. Even when the second line is attempted the file is already at its limit,
  // so nothing may follow the four bytes.
  EXPECT_EQ(result.out, setup.stdout_before + "pint");
  EXPECT_EQ(result.signal, GetParam().signal);
  EXPECT_EQ(result.err, GetParam().err);
  EXPECT_EQ(result.exit_status, GetParam().status);
}

// With the signal ignored, the failed write must be reported as EFBIG in the system's wording,
// which strerror supplies so that the test does not depend on one C library's text.
INSTANTIATE_TEST_SUITE_P(
    Dispositions, FileSizeLimit,
    testing::Values(FileSizeCase{false, SIGXFSZ, "", -1},
                    FileSizeCase{true, 0,
                                 "write error: " + std::string(std::strerror(EFBIG)) + "\n", 1}));

constexpr int kStdout = 1;
constexpr int kStderr = 2;

// The stream, reader and diagnostic fields have to agree: a report travels on stdout and a
// diagnostic on stderr, and the slow pipe must be the one that carries the output under test. The
// name becomes part of the test's name, so it may hold only letters, digits and underscores and
// must be unique in its table.
struct NonblockingCase {
  const char* name;
  int stream;  // kStdout or kStderr
  testing_support::PipeReader reader;
  testing_support::SigpipeDisposition sigpipe;
  bool diagnostic;  // the 400,165-byte one, else the report
  int signal;
  int status;
};

// 50,000 bytes that are not UTF-8, each quoted as four: the diagnostic is
// six times a pipe's usual capacity.
std::pair<std::string, std::string> large_diagnostic() {
  // Each round appends four characters, a backslash, x, f and f, not the byte itself. With both
  // quotes the text is 4 * 50,000 + 2 = 200,002 bytes long.
  std::string quoted = "\"";
  for (int i = 0; i < 50'000; ++i) quoted += "\\xff";
  // The argument to pass comes first and the complete stderr text second.
  return {std::string(50'000, '\xff'), bad_value(quoted + '"', "s1", "invalid syntax")};
}

class NonblockingPipe : public testing::TestWithParam<NonblockingCase> {};

// A parent may hand over a pipe it made non-blocking. A full one is waited
// for, asleep, and every byte arrives; a reader that leaves while the
// command waits is met as on any pipe.
TEST_P(NonblockingPipe, EveryByteArrives) {
  const NonblockingCase& c = GetParam();
  testing_support::ChildSetup setup;
  setup.nonblocking_pipe = {c.stream, c.reader};
  setup.sigpipe = c.sigpipe;
  // Built for report rows as well, where only the short value 4 is passed and this goes unused.
  const auto diagnostic = large_diagnostic();
  const RunResult result =
      run_program(g_program, with_name({"-s1", c.diagnostic ? diagnostic.first : "4"}), setup);
  // A reader that leaves takes nothing, so both expected texts start out empty. Otherwise exactly
  // one of them is filled: the report for s1 = 4, with area 4 * 2 = 8 and perimeter 2 * (4 + 2) =
  // 12, or the large diagnostic.
  const bool read = c.reader != testing_support::PipeReader::leaves_when_asleep;
  const std::string expected_out = read && !c.diagnostic ? report("8", "12") : "";
  std::string expected_err = read && c.diagnostic ? diagnostic.second : "";
  // Status 1 marks the row where the reader leaves while SIGPIPE is ignored. The report is lost,
  // but stderr is a different stream and still carries the reason.
  if (c.status == 1) expected_err = "write error: " + std::string(std::strerror(EPIPE)) + "\n";
  EXPECT_EQ(result.out, expected_out);
  // The sizes are compared first because they show at a glance how much was lost. The contents go
  // through EXPECT_TRUE with a 200-byte excerpt, since EXPECT_EQ would print both texts of some
  // 400,000 bytes.
  EXPECT_EQ(result.err.size(), expected_err.size());
  EXPECT_TRUE(result.err == expected_err) << result.err.substr(0, 200);
  EXPECT_EQ(result.signal, c.signal);
  EXPECT_EQ(result.exit_status, c.status);
}

using testing_support::PipeReader;
using testing_support::SigpipeDisposition;
// A report row ends with status 0 and a diagnostic row with 2, however slow the reader: waiting
// must not change the status. The two rows whose reader leaves differ only in the disposition of
// SIGPIPE, which decides between death by signal and a write error.
INSTANTIATE_TEST_SUITE_P(
    Streams, NonblockingPipe,
    testing::Values(NonblockingCase{"ReportSlowReader", kStdout, PipeReader::slow,
                                    SigpipeDisposition::default_action, false, 0, 0},
                    NonblockingCase{"ReportFullPipe", kStdout, PipeReader::drains_when_asleep,
                                    SigpipeDisposition::default_action, false, 0, 0},
                    NonblockingCase{"DiagnosticSlowReader", kStderr, PipeReader::slow,
                                    SigpipeDisposition::default_action, true, 0, 2},
                    NonblockingCase{"DiagnosticFullPipe", kStderr, PipeReader::drains_when_asleep,
                                    SigpipeDisposition::default_action, true, 0, 2},
                    NonblockingCase{"ReaderLeavesSignal", kStdout, PipeReader::leaves_when_asleep,
                                    SigpipeDisposition::default_action, false, SIGPIPE, -1},
                    NonblockingCase{"ReaderLeavesIgnored", kStdout, PipeReader::leaves_when_asleep,
                                    SigpipeDisposition::ignored, false, 0, 1}),
    [](const testing::TestParamInfo<NonblockingCase>& row) { return row.param.name; });

// 100,000 bytes of what the quoted form escapes: controls, bytes that are
// not UTF-8, quotes and backslashes; and that value as quoted.
std::pair<std::string, std::string> hostile_value() {
  // Each raw byte stands beside its quoted spelling. The order matters: 0xc3 opens a two-byte
  // UTF-8 character, so a byte such as 0x80 right after it would form a valid character and the
  // spellings would no longer hold. Here x follows it. The plain x also checks that ordinary bytes
  // pass unescaped.
  const std::pair<char, const char*> pattern[] = {
      {'\x01', "\\x01"}, {'\x80', "\\x80"}, {'\n', "\\n"}, {'"', "\\\""},
      {'\\', "\\\\"},    {'\xc3', "\\xc3"}, {'x', "x"},    {'\x1b', "\\x1b"}};
  std::string value;
  std::string quoted = "\"";
  // The eight entries repeat 12,500 times. One round of them takes 23 quoted bytes, so the quoted
  // form has 12,500 * 23 + 2 = 287,502 bytes, and the diagnostic holds it twice.
  for (std::size_t i = 0; i < 100'000; ++i) {
    value += pattern[i % std::size(pattern)].first;
    quoted += pattern[i % std::size(pattern)].second;
  }
  return {value, quoted + '"'};
}

#ifdef RECTANGLE_LOADER_FREE
// A list of paths `bytes` long, as a loader variable would hold it.
std::string path_list(std::size_t bytes) {
  // The size is an upper bound, met as closely as whole entries allow: lengths run 2, 5, 8 and so
  // on. For 96 * 1024 = 98,304 the result has 98,303 bytes. A bound below 2 still yields "/a".
  std::string paths = "/a";
  while (paths.size() + 3 <= bytes) paths += ":/a";
  return paths;
}
#endif

// Under the least address-space limit at which the command prints its
// report, plus 64 KiB, a command line of the same size with a hostile value
// still gets its whole diagnostic: no path needs memory that the report
// does not.
TEST(MemoryLimit, HostileValueGetsWholeDiagnostic) {
#if defined(RECTANGLE_INSTRUMENTED) || defined(RECTANGLE_EMULATOR)
  GTEST_SKIP() << "an instrumented or emulated command needs memory of its own";
#endif
  const auto hostile = hostile_value();
  const std::string& value = hostile.first;
  const std::string& quoted = hostile.second;
  std::vector<std::string> measured_with;
  std::vector<std::string> run_with;
#ifdef RECTANGLE_LOADER_FREE
  // A command with no loader reads no loader variables: the longest the
  // system passes cost it no more than the same bytes under other names.
  const std::string paths = path_list(96 * 1024);
  measured_with = {"NO_LIBRARY_PATH=" + paths, "NO_PRELOAD=" + paths};
  run_with = {"LD_LIBRARY_PATH=" + paths, "LD_PRELOAD=" + paths};
#endif
  // The hostile value is passed in every run, read or not. The command line therefore has the same
  // size while the limit is searched for and while it is tested.
  const auto run_under = [&](std::uint64_t limit, const std::vector<std::string>& environment,
                             const std::string& option) {
    testing_support::ChildSetup setup;
    setup.address_space_limit = limit;
    setup.environment = environment;
    return run_program(g_program, with_name({option, value}), setup);
  };
  // "end" stops the parse and is as long as "-s1"; the value goes unread.
  const auto reports_under = [&](std::uint64_t limit) {
    // A command that cannot even start under the limit counts as a plain "no", like one that
    // prints a wrong or partial report. The search needs no more than that.
    const RunResult result = run_under(limit, measured_with, "end");
    return result.exit_status == 0 && result.out == report("6", "10");
  };
  constexpr std::uint64_t kPage = 4096;
  // The search keeps one limit that is taken to fail and one known to work. Zero is assumed to
  // fail and is never tried; 256 MiB is tried next, and the test stops there if it does not work,
  // since the bisection would then have no valid upper end.
  std::uint64_t fails = 0;
  std::uint64_t works = std::uint64_t{256} << 20U;
  ASSERT_TRUE(reports_under(works));
  // Both ends stay multiples of the page size, and the loop runs only while they are at least two
  // pages apart, so the middle lies strictly between them and every round makes progress. From
  // 65,536 pages it takes 16 runs, the first at 128 MiB, and ends with the two limits one page
  // apart.
  while (works - fails > kPage) {
    const std::uint64_t middle = (fails + works) / 2 / kPage * kPage;
    (reports_under(middle) ? works : fails) = middle;
  }
  std::printf("least address space for a report: %llu KiB\n",
              static_cast<unsigned long long>(works / 1024));

  const std::uint64_t limit = works + 64 * 1024;
  // Repeats the report with the loader variable names in the environment, where the build has
  // them. If this fails, the names cost memory, and the diagnostic below is not to blame.
  const RunResult reported = run_under(limit, run_with, "end");
  EXPECT_EQ(reported.out, report("6", "10"));
  EXPECT_EQ(reported.err, "");
  EXPECT_EQ(reported.exit_status, 0);

  // Differs from the run before only in the option, which now makes the command parse and quote
  // the value.
  const RunResult result = run_under(limit, run_with, "-s1");
  const std::string expected = bad_value(quoted, "s1", "invalid syntax");
  // Half a megabyte: say where it differs rather than print both.
  const auto differs =
      std::mismatch(result.err.begin(), result.err.end(), expected.begin(), expected.end());
  // When one text is merely a prefix of the other, the position shown is the length of the shorter
  // one, which points to output that was cut off.
  EXPECT_TRUE(result.err == expected)
      << "stderr differs at byte " << (differs.first - result.err.begin()) << " of "
      << result.err.size() << ": " << result.err.substr(0, 200);
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.out, "");
}
#endif

// Help and diagnostics write nothing to stdout, so a closed or broken stdout must go unnoticed:
// the status stays 2 rather than becoming 1, and stderr still gets its full text.
TEST(WriteFailure, HelpOnFailingStreamsKeepsStatusTwo) {
  const RunResult result = run_program(g_program, with_name({"-h"}), StdoutTarget::closed);
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.err, help());
  const RunResult piped = run_program(g_program, with_name({"-x"}), StdoutTarget::broken_pipe);
  EXPECT_EQ(piped.exit_status, 2);
  EXPECT_EQ(piped.err, usage_error("flag provided but not defined: -x"));
}

#ifdef _WIN32
// The replacement character U+FFFD is EF BF BD in UTF-8. Only the surrogate is replaced; the x
// behind it must survive.
TEST(WindowsArguments, UnpairedSurrogateBecomesReplacementCharacter) {
  // ED A0 80 is how the test spells a lone U+D800 in its command line.
  const RunResult result = run_program(g_program, with_name({"-s1", "\xed\xa0\x80x"}));
  EXPECT_EQ(result.err, bad_value("\"\xef\xbf\xbdx\"", "s1", "invalid syntax"));
  EXPECT_EQ(result.exit_status, 2);
}
#endif

// Hostile command lines get their exact output, however large.
TEST(Stress, ManyArguments) {
#ifdef _WIN32
  // A Windows command line holds at most 32,767 characters.
  constexpr int kPairs = 3'000;  // 6,000 arguments
#else
  // Has to be even, because the expected values below take the last even i to be kPairs - 2.
  constexpr int kPairs = 50'000;  // 100,000 arguments
#endif
  std::vector<std::string> args;
  for (int i = 0; i < kPairs; ++i) {
    // Even values go to s1 and odd ones to s2, and each overrides the one before, so only the last
    // of each kind counts. Alternating one and two dashes also runs both spellings through the
    // long list.
    args.emplace_back(i % 2 == 0 ? "-s1" : "--s2");
    args.push_back(std::to_string(i));
  }
  const RunResult result = run_program(g_program, with_name(args));
  // With 50,000 pairs s1 is 49,998 and s2 is 49,999, so the area is 2,499,850,002 and the
  // perimeter 199,994. That area is past a 32-bit int, hence long long.
  const long long s1 = kPairs - 2;  // the last even i
  const long long s2 = kPairs - 1;
  EXPECT_EQ(result.out, report(std::to_string(s1 * s2), std::to_string(2 * (s1 + s2))));
  EXPECT_EQ(result.exit_status, 0);
}

TEST(Stress, LargeValueOfControlCharactersAndBadBytes) {
  // The largest single argument Linux passes is 128 KiB including its NUL.
  std::string value;
  std::string quoted = "\"";
  const char pattern[] = {'\x01', '\x80', '\n', '\x1b', '\xc3'};
  // This makes 131,071 bytes, one short of 128 KiB, which leaves room for the NUL. The 0xc3 is
  // followed by 0x01 as the pattern repeats, so it never starts a valid UTF-8 character and is
  // always escaped.
  for (std::size_t i = 0; i < 128 * 1024 - 1; ++i) value += pattern[i % sizeof pattern];
  for (const char c : value) {
    // The last branch can stand for 0xc3 without a test because the value holds only the five
    // bytes of the pattern. A sixth byte added there needs a branch here.
    quoted += c == '\x01'   ? "\\x01"
              : c == '\x80' ? "\\x80"
              : c == '\n'   ? "\\n"
              : c == '\x1b' ? "\\x1b"
                            : "\\xc3";
  }
  quoted += '"';
#ifdef _WIN32
  GTEST_SKIP() << "Windows arguments are UTF-16, not bytes";
#endif
  const RunResult result = run_program(g_program, with_name({"-s2", value}));
  EXPECT_EQ(result.err, bad_value(quoted, "s2", "invalid syntax"));
  EXPECT_EQ(result.exit_status, 2);
}

}  // namespace
}  // namespace rectangle

// InitGoogleTest has to come first: it removes the options it knows from argv, so what remains at
// index 1 is the program's path and not a flag such as a test filter. The path must be stored
// before RUN_ALL_TESTS starts any test. The result is non-zero if a test fails.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) rectangle::g_program = argv[1];
  return RUN_ALL_TESTS();
}
