/*
 * Runs a program as a child on POSIX and collects its output and how it ended. run_program builds
 * the argument and environment arrays, makes the temporary files and any pipe or socket, and
 * forks; exec_child then puts the descriptors, signals and limits in place and calls execve. The
 * parent drops its copies of the write ends, drains the pipe or socket, and only then reaps the
 * child and reads the files back. Draining has to come before waitpid, as a child blocked on a
 * full pipe cannot end.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "tests/support/process.hpp"

extern char** environ;

namespace rectangle::testing_support {
namespace {

// For the parent's side only: an exception thrown after fork would unwind through the child's copy
// of the test program, so exec_child has its own `must`.
void check(bool holds, const char* what) {
  if (!holds) throw std::runtime_error(what);
}

// An unnamed temporary file, open for reading and appending.
int temporary_file(const std::string& contents = {}) {
  std::FILE* file = std::tmpfile();
  check(file != nullptr, "tmpfile");
  check(std::fwrite(contents.data(), 1, contents.size(), file) == contents.size(), "fwrite");
  check(std::fflush(file) == 0, "fflush");
  // fclose closes the stream's own descriptor; the duplicate keeps the nameless file alive until
  // read_all closes it.
  const int fd = ::dup(fileno(file));
  std::fclose(file);
  check(fd >= 0, "dup");
  const int flags = ::fcntl(fd, F_GETFL);
  // O_APPEND belongs to the open file, not the descriptor, so the child inherits it and its writes
  // land after `contents`.
  check(flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_APPEND) == 0, "O_APPEND");
  return fd;
}

// Takes over `fd` and closes it. The child shared the file offset and left it after its last
// write, hence the rewind.
std::string read_all(int fd) {
  std::string text;
  ::lseek(fd, 0, SEEK_SET);
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// Between fork and exec only async-signal-safe calls; any failure ends the
// child with status 127, which no test expects.
[[noreturn]] void exec_child(const std::string& program, char* const* argv, char* const* envp,
                             const ChildSetup& setup, int out_fd, int err_fd, int pipe_write,
                             const int* nonblocking, const int* socket) {
  const auto must = [](bool holds) {
    // _exit, not exit: the child must not run the parent's exit handlers or flush its copied stdio
    // buffers.
    if (!holds) ::_exit(127);
  };
  must(::dup2(err_fd, STDERR_FILENO) >= 0);
  switch (setup.target) {
    case StdoutTarget::file:
      must(::dup2(out_fd, STDOUT_FILENO) >= 0);
      break;
    case StdoutTarget::full_device: {
      const int full = ::open("/dev/full", O_WRONLY);
      must(full >= 0 && ::dup2(full, STDOUT_FILENO) >= 0);
      break;
    }
    case StdoutTarget::closed:
      ::close(STDOUT_FILENO);
      break;
    case StdoutTarget::broken_pipe:
      must(::dup2(pipe_write, STDOUT_FILENO) >= 0);
      break;
  }
  // Comes after the switch, so the pipe replaces what the target put on that stream. The child
  // must not keep a read end: with one open, the pipe would still have a reader after the parent
  // closed its own.
  if (setup.nonblocking_pipe.stream != 0) {
    must(::dup2(nonblocking[1], setup.nonblocking_pipe.stream) >= 0);
    ::close(nonblocking[0]);
    ::close(nonblocking[1]);
  }
  if (setup.stopped_in_write) {
    must(::dup2(socket[1], STDOUT_FILENO) >= 0);
    ::close(socket[0]);
    ::close(socket[1]);
  }

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  // Ignored signals and the signal mask survive execve, so both are set outright rather than
  // inherited from whatever runs the tests.
  action.sa_handler = setup.sigpipe == SigpipeDisposition::ignored ? SIG_IGN : SIG_DFL;
  must(::sigaction(SIGPIPE, &action, nullptr) == 0);
  sigset_t blocked;
  sigemptyset(&blocked);
  if (setup.sigpipe == SigpipeDisposition::blocked) sigaddset(&blocked, SIGPIPE);
  must(::sigprocmask(SIG_SETMASK, &blocked, nullptr) == 0);

  if (setup.file_size_limit != 0) {
    struct sigaction xfsz {};
    sigemptyset(&xfsz.sa_mask);
    xfsz.sa_handler = setup.sigxfsz_ignored ? SIG_IGN : SIG_DFL;
    must(::sigaction(SIGXFSZ, &xfsz, nullptr) == 0);
    const auto bytes = static_cast<rlim_t>(setup.file_size_limit);  // 32 bits on some targets
    const rlimit limit{bytes, bytes};
    must(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
  }
  if (setup.address_space_limit != 0) {
    const auto bytes = static_cast<rlim_t>(setup.address_space_limit);
    const rlimit limit{bytes, bytes};
    must(::setrlimit(RLIMIT_AS, &limit) == 0);
  }
  // Comes last, since the dup2 and open calls above need descriptor numbers below the limit.
  // Descriptors already open stay usable.
  if (setup.no_open_files) {
    const rlimit none{0, 0};
    must(::setrlimit(RLIMIT_NOFILE, &none) == 0);
  }
  ::execve(program.c_str(), argv, envp);
  ::_exit(127);
}

// A pipe whose write end is non-blocking, full at the start if asked; sets
// `filled` to the bytes put in it.
void nonblocking_pipe(int fds[2], bool full, std::size_t& filled) {
  check(::pipe(fds) == 0, "pipe");
  const int flags = ::fcntl(fds[1], F_GETFL);
  check(flags >= 0 && ::fcntl(fds[1], F_SETFL, flags | O_NONBLOCK) == 0, "O_NONBLOCK");
  filled = 0;
  if (!full) return;
  const std::string block(4096, '.');
  // Writes until the pipe refuses more: one that holds 65536 bytes takes sixteen blocks, and the
  // seventeenth write fails with EAGAIN and ends the loop.
  for (;;) {
    const ssize_t n = ::write(fds[1], block.data(), block.size());
    if (n < 0) {
      check(errno == EAGAIN || errno == EWOULDBLOCK, "filling the pipe");
      return;
    }
    filled += static_cast<std::size_t>(n);
  }
}

// A stream socket pair whose second end, the child's, has a send timeout
// (a write on it that a signal interrupts is not restarted) and is full;
// sets `filled` to the bytes put in it.
void full_socket_with_timeout(int fds[2], std::size_t& filled) {
  check(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0, "socketpair");
  // Having a timeout set is what makes the stop and continue end the write with EINTR. It must not
  // run out first, or the write would fail with EAGAIN instead.
  const timeval timeout{60, 0};
  check(::setsockopt(fds[1], SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) == 0,
        "SO_SNDTIMEO");
  filled = 0;
  const std::string block(4096, '.');
  for (;;) {
    // MSG_DONTWAIT applies to this call alone; the socket itself stays blocking, so the child's
    // write sleeps.
    const ssize_t n = ::send(fds[1], block.data(), block.size(), MSG_DONTWAIT);
    if (n < 0) {
      check(errno == EAGAIN || errno == EWOULDBLOCK, "filling the socket");
      return;
    }
    filled += static_cast<std::size_t>(n);
  }
}

// The process's state letter and command name, from /proc/<pid>/stat.
std::pair<char, std::string> state_of(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::stringstream text;
  text << file.rdbuf();
  const std::string stat = text.str();
  const std::size_t open = stat.find('(');
  // The last parenthesis, because a command name may hold some itself: "42 (a) b) S 1" gives the
  // state S and the name "a) b".
  const std::size_t close = stat.rfind(')');
  check(open != std::string::npos && close != std::string::npos && close + 2 < stat.size(),
        "/proc/<pid>/stat");
  return {stat[close + 2], stat.substr(open + 1, close - open - 1)};
}

// Waits until the child, past its exec, sleeps in the system, or has ended.
// Only how often it looks is a matter of time; nothing is measured.
void wait_until_asleep(pid_t child) {
  const std::string own_name = state_of(::getpid()).second;
  for (;;) {
    const auto [state, name] = state_of(child);
    // Between fork and exec the child still bears the test program's name, so a sleep under that
    // name does not count. A program run this way therefore needs a name that differs from the
    // test's. Z is an ended child, which keeps its /proc entry until waitpid.
    if (state == 'Z' || (state == 'S' && name != own_name)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Stops the child and continues it once it has stopped.
void stop_and_continue(pid_t child) {
  check(::kill(child, SIGSTOP) == 0, "SIGSTOP");
  for (;;) {
    const char state = state_of(child).first;
    // SIGCONT discards a stop signal still pending, so it is sent only once the stop has been
    // seen. Z leaves the loop too, in case the child has ended.
    if (state == 'T' || state == 't' || state == 'Z') break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  check(::kill(child, SIGCONT) == 0, "SIGCONT");
}

// Reads the child's end of a non-blocking pipe as `reader` says, to the end;
// the first `filled` bytes are the test's own.
std::string read_pipe(int fd, PipeReader reader, pid_t child, std::size_t filled) {
  std::string text;
  // The slow reader starts at once; the others leave the full pipe alone until the child is held
  // up by it.
  if (reader != PipeReader::slow) wait_until_asleep(child);
  if (reader == PipeReader::leaves_when_asleep) {
    ::close(fd);
    return text;
  }
  char buffer[65536];
  const std::size_t piece = reader == PipeReader::slow ? 512 : sizeof buffer;
  // Zero is end of file, which comes only when every write end is closed, the parent's copy
  // included.
  for (ssize_t n; (n = ::read(fd, buffer, piece)) != 0;) {
    if (n < 0) {
      check(errno == EINTR, "read");
      continue;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    if (reader == PipeReader::slow) std::this_thread::yield();
  }
  ::close(fd);
  // Drops the test's own filling: with 65536 bytes filled and 10 written by the child, the last 10
  // remain.
  return text.substr(filled);
}

// What run_programs_under set.
std::vector<std::string>& emulator_words() {
  static std::vector<std::string> words;
  return words;
}

}  // namespace

std::vector<StdoutTarget> failing_stdout_targets() {
  return {StdoutTarget::full_device, StdoutTarget::closed};
}

// Maps each target to the errno its write sets; a plain file has no expected failure and gives an
// empty string.
std::string write_failure_text(StdoutTarget target) {
  switch (target) {
    case StdoutTarget::full_device:
      return std::strerror(ENOSPC);
    case StdoutTarget::closed:
      return std::strerror(EBADF);
    case StdoutTarget::broken_pipe:
      return std::strerror(EPIPE);
    case StdoutTarget::file:
      break;
  }
  return {};
}

void run_programs_under(std::vector<std::string> emulator) {
  emulator_words() = std::move(emulator);
}
bool runs_under_emulator() { return !emulator_words().empty(); }

RunResult run_program(const std::string& program, const std::vector<std::string>& argv,
                      const ChildSetup& setup) {
  // Holds bare pointers into `argv`, `program` and the emulator's words, which must stay unchanged
  // until the fork. All of it is built before then, since allocating in the child is not
  // async-signal-safe.
  std::vector<char*> words;
  std::string path = program;
  if (runs_under_emulator()) {
    // qemu-user hands the program the invocation name given with -0.
    check(!argv.empty(), "an emulated program always has an invocation name");
    // execve does not search PATH, so the emulator's first word has to be a usable path.
    path = emulator_words().front();
    for (std::string& word : emulator_words()) words.push_back(word.data());
    // With the emulator words {"/q"}, the program "/b/r" and argv {"r", "-s1", "4"}, the child
    // gets: /q -0 r /b/r -s1 4.
    for (const char* word : {"-0", argv[0].c_str(), program.c_str()}) {
      words.push_back(const_cast<char*>(word));
    }
    for (std::size_t i = 1; i < argv.size(); ++i) {
      words.push_back(const_cast<char*>(argv[i].c_str()));
    }
  } else {
    for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  }
  words.push_back(nullptr);
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
  // Appended, not merged: a name already in the inherited environment stays, and the child gets
  // both entries.
  for (const std::string& entry : setup.environment) {
    environment.push_back(const_cast<char*>(entry.c_str()));
  }
  environment.push_back(nullptr);

  const int out_fd = temporary_file(setup.stdout_before);
  const int err_fd = temporary_file();
  int pipe_fds[2] = {-1, -1};
  if (setup.target == StdoutTarget::broken_pipe) {
    // The reader is gone before the child starts.
    check(::pipe(pipe_fds) == 0, "pipe");
    ::close(pipe_fds[0]);
  }
  int nonblocking[2] = {-1, -1};
  std::size_t filled = 0;
  const NonblockingPipe& special = setup.nonblocking_pipe;
  if (special.stream != 0) {
    nonblocking_pipe(nonblocking, special.reader != PipeReader::slow, filled);
  }

  int socket[2] = {-1, -1};
  // Sets the same `filled` as the pipe above, so a setup asks for one of the two, not both.
  if (setup.stopped_in_write) full_socket_with_timeout(socket, filled);

  const pid_t pid = ::fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    exec_child(path, words.data(), environment.data(), setup, out_fd, err_fd, pipe_fds[1],
               nonblocking, socket);
  }
  if (pipe_fds[1] >= 0) ::close(pipe_fds[1]);
  std::string from_pipe;
  // The parent's write end is closed first, or read_pipe would never meet the end of file.
  if (special.stream != 0) {
    ::close(nonblocking[1]);
    from_pipe = read_pipe(nonblocking[0], special.reader, pid, filled);
  }
  std::string from_socket;
  if (setup.stopped_in_write) {
    ::close(socket[1]);
    wait_until_asleep(pid);
    stop_and_continue(pid);
    // The socket is still full, so this reader first waits for the child to sleep again in a
    // repeated write, or to end, before draining.
    from_socket = read_pipe(socket[0], PipeReader::drains_when_asleep, pid, filled);
  }

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    check(errno == EINTR, "waitpid");
  }

  RunResult result;
  // Both files are read even when a pipe or socket replaces the text below, because read_all also
  // closes the descriptors.
  result.out = read_all(out_fd);
  result.err = read_all(err_fd);
  if (setup.stopped_in_write) result.out = from_socket;
  if (special.stream == STDOUT_FILENO) result.out = from_pipe;
  if (special.stream == STDERR_FILENO) result.err = from_pipe;
  // A status of 127 may mean that the child's setup or execve failed.
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace rectangle::testing_support
