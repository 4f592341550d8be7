#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "process.hpp"

extern char** environ;

namespace rectangle::testing_support {
namespace {

void check(int result, const char* what) {
  if (result != 0) throw std::runtime_error(what);
}

// An unnamed temporary file, open for reading and writing.
int temporary_file() {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) throw std::runtime_error("tmpfile");
  const int fd = ::dup(fileno(file));
  std::fclose(file);
  return fd;
}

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
                      StdoutTarget target) {
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);

  const int out_fd = temporary_file();
  const int err_fd = temporary_file();
  int pipe_fds[2] = {-1, -1};

  posix_spawn_file_actions_t actions;
  check(posix_spawn_file_actions_init(&actions), "file actions");
  check(posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO), "dup2 stderr");
  switch (target) {
    case StdoutTarget::file:
      check(posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO), "dup2 stdout");
      break;
    case StdoutTarget::full_device:
      check(posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0),
            "open /dev/full");
      break;
    case StdoutTarget::closed:
      check(posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO), "close stdout");
      break;
    case StdoutTarget::broken_pipe:
      check(::pipe(pipe_fds), "pipe");
      ::close(pipe_fds[0]);
      check(posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO), "dup2 pipe");
      break;
  }

  // The child starts with the default disposition of SIGPIPE, whatever ours is.
  posix_spawnattr_t attributes;
  check(posix_spawnattr_init(&attributes), "attributes");
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  check(posix_spawnattr_setsigdefault(&attributes, &defaults), "sigdefault");
  check(posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF), "flags");

  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, words.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (pipe_fds[1] >= 0) ::close(pipe_fds[1]);
  check(spawned, "posix_spawn");

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid");
  }

  RunResult result;
  result.out = read_all(out_fd);
  result.err = read_all(err_fd);
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace rectangle::testing_support
