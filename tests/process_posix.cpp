/*
 * Runs a program as a child process and collects its output and how it ended. The parent builds
 * the argument and environment arrays and the capture files before the fork, which leaves the
 * child only descriptors, signals and limits to set before it executes the program. Output goes to
 * files, not pipes, so the parent can wait first and read afterwards without the child blocking on
 * a full pipe.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "process.hpp"

extern char** environ;

namespace rectangle::testing_support {
namespace {

// For the parent only. After the fork, a throw would unwind a second copy of the test process, so
// exec_child uses its own must.
void check(bool holds, const char* what) {
  if (!holds) throw std::runtime_error(what);
}

// An unnamed temporary file, open for reading and appending.
int temporary_file(const std::string& contents = {}) {
  std::FILE* file = std::tmpfile();
  check(file != nullptr, "tmpfile");
  check(std::fwrite(contents.data(), 1, contents.size(), file) == contents.size(), "fwrite");
  check(std::fflush(file) == 0, "fflush");
  // The duplicate keeps the unnamed file alive after fclose closes the stream's own descriptor.
  const int fd = ::dup(fileno(file));
  std::fclose(file);
  check(fd >= 0, "dup");
  const int flags = ::fcntl(fd, F_GETFL);
  // The flag belongs to the open file, so it also holds for the child's descriptors, and output
  // lands after the initial contents.
  check(flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_APPEND) == 0, "O_APPEND");
  return fd;
}

// Takes ownership of fd and closes it. The rewind is needed because parent and child share one
// file offset, which the child's writes have moved.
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
                             const ChildSetup& setup, int out_fd, int err_fd, int pipe_write) {
  const auto must = [](bool holds) {
    // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would run
    // and flush.
    if (!holds) ::_exit(127);
  };
  must(::dup2(err_fd, STDERR_FILENO) >= 0);
  // Only the file target connects out_fd. With the others, the captured output is just the initial
  // contents.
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

  // Ignored signals and the signal mask survive fork and exec, so both are set explicitly rather
  // than inherited from the test runner. On a broken pipe the default action kills the child,
  // whereas ignoring or blocking SIGPIPE lets the write fail with EPIPE.
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = setup.sigpipe == SigpipeDisposition::ignored ? SIG_IGN : SIG_DFL;
  must(::sigaction(SIGPIPE, &action, nullptr) == 0);
  sigset_t blocked;
  sigemptyset(&blocked);
  if (setup.sigpipe == SigpipeDisposition::blocked) sigaddset(&blocked, SIGPIPE);
  must(::sigprocmask(SIG_SETMASK, &blocked, nullptr) == 0);

  // Zero sets no limit. Past the limit, SIGXFSZ kills the child by default; if it is ignored, the
  // write fails with EFBIG. Initial contents of the output file count towards the limit.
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
  ::execve(program.c_str(), argv, envp);
  ::_exit(127);
}

}  // namespace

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

RunResult run_program(const std::string& program, const std::vector<std::string>& argv,
                      const ChildSetup& setup) {
  std::vector<char*> words;
  std::string path = program;
#ifdef RECTANGLE_EMULATOR
  // A program for another processor runs under qemu-user, which hands it
  // the invocation name given with -0.
  check(!argv.empty(), "an emulated program always has an invocation name");
  path = RECTANGLE_EMULATOR;
  // The order is emulator, -0, argv[0], program; the loop below therefore starts at argv[1].
  for (const char* word : {RECTANGLE_EMULATOR, "-0", argv[0].c_str(), program.c_str()}) {
    words.push_back(const_cast<char*>(word));
  }
  for (std::size_t i = 1; i < argv.size(); ++i) words.push_back(const_cast<char*>(argv[i].c_str()));
#else
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
#endif
  words.push_back(nullptr);
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
  for (const std::string& entry : setup.environment) {
    environment.push_back(const_cast<char*>(entry.c_str()));
  }
  environment.push_back(nullptr);

  const int out_fd = temporary_file(setup.stdout_before);
  const int err_fd = temporary_file();
  // -1 means no pipe, which the close after the fork relies on.
  int pipe_fds[2] = {-1, -1};
  if (setup.target == StdoutTarget::broken_pipe) {
    // The reader is gone before the child starts.
    check(::pipe(pipe_fds) == 0, "pipe");
    ::close(pipe_fds[0]);
  }

  const pid_t pid = ::fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    exec_child(path, words.data(), environment.data(), setup, out_fd, err_fd, pipe_fds[1]);
  }
  if (pipe_fds[1] >= 0) ::close(pipe_fds[1]);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    // A signal may interrupt the wait, which is then repeated; other errors throw.
    check(errno == EINTR, "waitpid");
  }

  RunResult result;
  result.out = read_all(out_fd);
  result.err = read_all(err_fd);
  // If the child was killed by a signal, exit_status keeps its initial -1; after a normal exit,
  // signal stays 0.
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace rectangle::testing_support
