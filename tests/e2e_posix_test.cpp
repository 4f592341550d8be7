// What the command does on a POSIX system beyond the portable table: byte
// arguments, signals, limits and non-blocking streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/e2e.hpp"
#include "tests/support/hostile_value.hpp"
#include "tests/support/row_name.hpp"

namespace rectangle::testing_support {
namespace {

// Bytes that are not UTF-8 reach the command only on systems with byte
// arguments.
INSTANTIATE_TEST_SUITE_P(
    NotUtf8, Command,
    testing_support::Rows(
        CommandCase{"InValue",
                    {"-s1", "\xff\x80\xc3\t\n"},
                    "",
                    bad_value(R"("\xff\x80\xc3\t\n")", "s1", "invalid syntax"),
                    2},
        CommandCase{"InOptionName",
                    {"-s1\xff", "1"},
                    "",
                    usage_error("flag provided but not defined: -s1\xff"),
                    2},
        CommandCase{"InBadSyntax", {"---\xfe"}, "", usage_error("bad flag syntax: ---\xfe"), 2}),
    ByName{});

TEST(NoInvocationName, StillReports) {
  if (runs_under_emulator()) GTEST_SKIP() << "an emulator always passes an invocation name";
  const RunResult result = run_program(command(), {});
  EXPECT_EQ(result.out, report("6", "10"));
  EXPECT_EQ(result.exit_status, 0);
}

struct SignalCase {
  std::string name;
  SigpipeDisposition disposition;
  int signal;
  std::string err;
  int status;
};

void PrintTo(const SignalCase& row, std::ostream* out) { *out << row.name; }

class BrokenPipe : public testing::TestWithParam<SignalCase> {};

// A reader that has gone: by default the signal ends the command silently,
// as it ends any filter; ignored or blocked, the write fails with EPIPE.
TEST_P(BrokenPipe, FollowsTheSignalDisposition) {
  ChildSetup setup;
  setup.target = StdoutTarget::broken_pipe;
  setup.sigpipe = GetParam().disposition;
  const RunResult result = run_command({}, setup);
  EXPECT_EQ(result.signal, GetParam().signal);
  EXPECT_EQ(result.err, GetParam().err);
  EXPECT_EQ(result.exit_status, GetParam().status);
}

const std::string kBrokenPipe =
    "write error: " + write_failure_text(StdoutTarget::broken_pipe) + "\n";

INSTANTIATE_TEST_SUITE_P(
    Dispositions, BrokenPipe,
    testing_support::Rows(SignalCase{"Default", SigpipeDisposition::default_action, SIGPIPE, "",
                                     -1},
                          SignalCase{"Ignored", SigpipeDisposition::ignored, 0, kBrokenPipe, 1},
                          SignalCase{"Blocked", SigpipeDisposition::blocked, 0, kBrokenPipe, 1}),
    ByName{});

// A shell reports a command ended by SIGXFSZ as 128 plus its number, the
// status that the manual gives: 153, but 159 on MIPS, which numbers its
// signals differently.
#if defined(__mips__)
static_assert(SIGXFSZ == 31);
#elif defined(__linux__)
static_assert(SIGXFSZ == 25);
#endif

class FileSizeLimit : public testing::TestWithParam<SignalCase> {};

// A file-size limit cuts the first line short, and the write of the rest
// passes the limit. By default SIGXFSZ ends the command there, silently;
// ignored, that write fails with the system's own reason, and the second
// line is still attempted.
TEST_P(FileSizeLimit, FollowsTheSignalDisposition) {
  if (command_under_test().instrumented) {
    GTEST_SKIP() << "an instrumented command writes files of its own at exit";
  }
  ChildSetup setup;
  setup.stdout_before = std::string(1020, '\0');
  setup.file_size_limit = 1024;
  setup.sigxfsz_ignored = GetParam().disposition == SigpipeDisposition::ignored;
  const RunResult result = run_command({}, setup);
  EXPECT_EQ(result.out, setup.stdout_before + "pint");
  EXPECT_EQ(result.signal, GetParam().signal);
  EXPECT_EQ(result.err, GetParam().err);
  EXPECT_EQ(result.exit_status, GetParam().status);
}

// The dispositions are SIGXFSZ's here.
INSTANTIATE_TEST_SUITE_P(
    Dispositions, FileSizeLimit,
    testing_support::Rows(
        SignalCase{"Default", SigpipeDisposition::default_action, SIGXFSZ, "", -1},
        SignalCase{"Ignored", SigpipeDisposition::ignored, 0,
                   "write error: " + std::string(std::strerror(EFBIG)) + "\n", 1}),
    ByName{});

constexpr int kStdout = 1;
constexpr int kStderr = 2;

struct NonblockingCase {
  std::string name;
  int stream;  // kStdout or kStderr
  PipeReader reader;
  SigpipeDisposition sigpipe;
  bool diagnostic;  // the 400,165-byte one, else the report
  int signal;
  int status;
};

// 50,000 bytes that are not UTF-8, each quoted as four: the diagnostic is
// six times a pipe's usual capacity.
std::pair<std::string, std::string> large_diagnostic() {
  std::string quoted = "\"";
  for (int i = 0; i < 50'000; ++i) quoted += "\\xff";
  return {std::string(50'000, '\xff'), bad_value(quoted + '"', "s1", "invalid syntax")};
}

void PrintTo(const NonblockingCase& row, std::ostream* out) { *out << row.name; }

class NonblockingPipe : public testing::TestWithParam<NonblockingCase> {};

void expect_every_byte(const NonblockingCase& c, bool no_open_files) {
  ChildSetup setup;
  setup.nonblocking_pipe = {c.stream, c.reader};
  setup.sigpipe = c.sigpipe;
  setup.no_open_files = no_open_files;
  const auto diagnostic = large_diagnostic();
  const RunResult result = run_command({"-s1", c.diagnostic ? diagnostic.first : "4"}, setup);
  const bool read = c.reader != PipeReader::leaves_when_asleep;
  const std::string expected_out = read && !c.diagnostic ? report("8", "12") : "";
  std::string expected_err = read && c.diagnostic ? diagnostic.second : "";
  if (c.status == 1) expected_err = "write error: " + std::string(std::strerror(EPIPE)) + "\n";
  EXPECT_EQ(result.out, expected_out);
  EXPECT_EQ(result.err.size(), expected_err.size());
  EXPECT_TRUE(result.err == expected_err) << result.err.substr(0, 200);
  EXPECT_EQ(result.signal, c.signal);
  EXPECT_EQ(result.exit_status, c.status);
}

// A parent may hand over a pipe it made non-blocking. A full one is waited
// for, asleep, and every byte arrives; a reader that leaves while the
// command waits is met as on any pipe.
TEST_P(NonblockingPipe, EveryByteArrives) { expect_every_byte(GetParam(), false); }

INSTANTIATE_TEST_SUITE_P(
    Streams, NonblockingPipe,
    testing_support::Rows(
        NonblockingCase{"ReportSlowReader", kStdout, PipeReader::slow,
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
    ByName{});

class NoDescriptorLeft : public testing::TestWithParam<NonblockingCase> {};

// With RLIMIT_NOFILE at 0, poll(2) will not wait at all: the full pipe is
// still written in full, the command asleep between its tries (the reader
// drains it only once it sees the command asleep).
TEST_P(NoDescriptorLeft, FullPipeStillGetsEveryByte) {
  if (!command_under_test().loader_free || runs_under_emulator() ||
      command_under_test().instrumented) {
    GTEST_SKIP() << "only a command with no loader, run natively, starts with no descriptor";
  }
  expect_every_byte(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, NoDescriptorLeft,
    testing_support::Rows(NonblockingCase{"ReportFullPipe", kStdout, PipeReader::drains_when_asleep,
                                          SigpipeDisposition::default_action, false, 0, 0},
                          NonblockingCase{"DiagnosticFullPipe", kStderr,
                                          PipeReader::drains_when_asleep,
                                          SigpipeDisposition::default_action, true, 0, 2}),
    ByName{});

// A write that a signal interrupts is tried again, even with no handler
// installed: on a socket with a send timeout, a stop and a continue end the
// sleeping write with EINTR, and the report still arrives whole.
TEST(InterruptedWrite, IsTriedAgain) {
  ChildSetup setup;
  setup.stopped_in_write = true;
  const RunResult result = run_command({}, setup);
  EXPECT_EQ(result.out, report("6", "10"));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_status, 0);
}

// A list of paths `bytes` long, as a loader variable would hold it.
std::string path_list(std::size_t bytes) {
  std::string paths = "/a";
  while (paths.size() + 3 <= bytes) paths += ":/a";
  return paths;
}

// Under the least address-space limit at which the command prints its
// report, plus 64 KiB, a command line of the same size with a hostile value
// still gets its whole diagnostic: no path needs memory that the report
// does not.
TEST(MemoryLimit, HostileValueGetsWholeDiagnostic) {
  if (command_under_test().instrumented || runs_under_emulator()) {
    GTEST_SKIP() << "an instrumented or emulated command needs memory of its own";
  }
  const HostileValue hostile = hostile_value();
  std::vector<std::string> measured_with;
  std::vector<std::string> run_with;
  if (command_under_test().loader_free) {
    // A command with no loader reads no loader variables: the longest the
    // system passes cost it no more than the same bytes under other names.
    const std::string paths = path_list(96 * 1024);
    measured_with = {"NO_LIBRARY_PATH=" + paths, "NO_PRELOAD=" + paths};
    run_with = {"LD_LIBRARY_PATH=" + paths, "LD_PRELOAD=" + paths};
  }
  const auto run_under = [&](std::uint64_t limit, const std::vector<std::string>& environment,
                             const std::string& option) {
    ChildSetup setup;
    setup.address_space_limit = limit;
    setup.environment = environment;
    return run_command({option, hostile.value}, setup);
  };
  // "end" stops the parse and is as long as "-s1"; the value goes unread.
  const auto reports_under = [&](std::uint64_t limit) {
    const RunResult result = run_under(limit, measured_with, "end");
    return result.exit_status == 0 && result.out == report("6", "10");
  };
  constexpr std::uint64_t kPage = 4096;
  std::uint64_t fails = 0;
  std::uint64_t works = std::uint64_t{256} << 20U;
  ASSERT_TRUE(reports_under(works));
  while (works - fails > kPage) {
    const std::uint64_t middle = (fails + works) / 2 / kPage * kPage;
    (reports_under(middle) ? works : fails) = middle;
  }
  std::printf("least address space for a report: %llu KiB\n",
              static_cast<unsigned long long>(works / 1024));

  const std::uint64_t limit = works + 64 * 1024;
  const RunResult reported = run_under(limit, run_with, "end");
  EXPECT_EQ(reported.out, report("6", "10"));
  EXPECT_EQ(reported.err, "");
  EXPECT_EQ(reported.exit_status, 0);

  const RunResult result = run_under(limit, run_with, "-s1");
  const std::string expected = bad_value(hostile.quoted, "s1", "invalid syntax");
  // Half a megabyte: say where it differs rather than print both.
  const auto differs =
      std::mismatch(result.err.begin(), result.err.end(), expected.begin(), expected.end());
  EXPECT_TRUE(result.err == expected)
      << "stderr differs at byte " << (differs.first - result.err.begin()) << " of "
      << result.err.size() << ": " << result.err.substr(0, 200);
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.out, "");
}

// The largest single argument Linux passes, 128 KiB with its NUL, of the
// hostile value's bytes.
TEST(Stress, LargestArgumentOfHostileBytes) {
  const HostileValue hostile = hostile_value(128 * 1024 - 1);
  const RunResult result = run_command({"-s2", hostile.value});
  EXPECT_EQ(result.err, bad_value(hostile.quoted, "s2", "invalid syntax"));
  EXPECT_EQ(result.exit_status, 2);
}

}  // namespace
}  // namespace rectangle::testing_support
