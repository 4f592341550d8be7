#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rectangle::testing_support {

// Where the child's standard output goes.
enum class StdoutTarget {
  file,         // captured
  full_device,  // every write fails for lack of space
  closed,       // no standard output at all
  broken_pipe,  // a pipe whose reader is already gone
};

// How the child starts with SIGPIPE (POSIX only).
enum class SigpipeDisposition { default_action, ignored, blocked };

// How the test reads a standard stream that is a non-blocking pipe (POSIX
// only). "Asleep" is the child waiting in the system, not running: a child
// that spins on a full pipe is never seen so, and the test waits for ever.
enum class PipeReader {
  slow,                // from an empty pipe, a little at a time
  drains_when_asleep,  // full at the start; read only once the child sleeps
  leaves_when_asleep,  // full at the start; closed unread once the child sleeps
};

// Standard output or standard error as a pipe whose write end the parent
// made non-blocking: the child shares that flag and may not change it.
struct NonblockingPipe {
  int stream = 0;  // 1 or 2; 0: no such pipe
  PipeReader reader = PipeReader::slow;
};

struct ChildSetup {
  StdoutTarget target = StdoutTarget::file;
  SigpipeDisposition sigpipe = SigpipeDisposition::default_action;
  // POSIX only; 0 means no limit. The address-space limit (RLIMIT_AS) and the
  // file-size limit (RLIMIT_FSIZE), in bytes; with the latter, whether
  // SIGXFSZ is ignored or keeps its default action (ending the child).
  std::uint64_t address_space_limit = 0;
  std::uint64_t file_size_limit = 0;
  bool sigxfsz_ignored = true;
  // With StdoutTarget::file: what the file holds before the child appends.
  std::string stdout_before;
  // POSIX only: NAME=value entries added to the environment the child gets.
  std::vector<std::string> environment;
  // POSIX only: takes the place of the stream's target above.
  NonblockingPipe nonblocking_pipe;
  // POSIX only: RLIMIT_NOFILE 0, so that no descriptor can be had, and
  // poll(2) takes none.
  bool no_open_files = false;
  // POSIX only: standard output is a stream socket with a send timeout,
  // full at the start. Once the child sleeps in its write it is stopped and
  // continued, which ends that write with EINTR though the child has no
  // handler; then the socket is drained to the end.
  bool stopped_in_write = false;
};

struct RunResult {
  std::string out;
  std::string err;
  int exit_status = -1;  // -1 when the child ended by a signal
  int signal = 0;        // the signal that ended it, or 0
};

// The words that run every program given to run_program after them: a
// program for another processor runs under qemu-user, with its options
// (POSIX only; none by default).
void run_programs_under(std::vector<std::string> emulator);
bool runs_under_emulator();

// Runs `program` with exactly `argv` as its argument vector (argv[0]
// included; an empty vector gives the child no arguments at all, except
// under an emulator) and returns everything it wrote.
RunResult run_program(const std::string& program, const std::vector<std::string>& argv,
                      const ChildSetup& setup = {});
inline RunResult run_program(const std::string& program, const std::vector<std::string>& argv,
                             StdoutTarget target) {
  ChildSetup setup;
  setup.target = target;
  return run_program(program, argv, setup);
}

// The ways standard output can fail on this platform: on POSIX a full
// device and a closed stream (a reader that has gone is a signal first);
// on Windows, which has no SIGPIPE, a closed stream and a broken pipe.
std::vector<StdoutTarget> failing_stdout_targets();

// A target's name, for a test's.
inline const char* stdout_target_name(StdoutTarget target) {
  switch (target) {
    case StdoutTarget::file:
      return "File";
    case StdoutTarget::full_device:
      return "FullDevice";
    case StdoutTarget::closed:
      return "Closed";
    case StdoutTarget::broken_pipe:
      return "BrokenPipe";
  }
  return "Unknown";
}

// The system's description of the error that writing to `target` meets, as
// the command should show it: UTF-8, without a trailing line break.
std::string write_failure_text(StdoutTarget target);

}  // namespace rectangle::testing_support
