// The program's edge on POSIX systems: arguments arrive as bytes and go to
// the main routine untouched; output goes to the file descriptors with
// write(2). A reader that has gone away ends the process by SIGPIPE, as it
// does for every filter; with SIGPIPE ignored or blocked, it is a write error.
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <span>

#include "app/rectangle_main.hpp"
#include "platform/write_fully.hpp"
#include "platform/write_once.hpp"

namespace {

// How long to sleep between tries when the system will not wait for us.
constexpr timespec kPause{0, 10'000'000};  // 10 ms

// Sleeps until `fd` can take more. Readiness is only a hint: on an error or
// a hang-up the next write meets the descriptor's own error and reports it.
// Where poll(2) fails instead of waiting (it takes no descriptor when
// RLIMIT_NOFILE is 0; a signal handler, which the command installs none of,
// would interrupt it), a short sleep stands in, and the write tries again.
void wait_until_writable(int fd) noexcept {
  pollfd wanted{fd, POLLOUT, 0};
  // Only under RLIMIT_NOFILE 0, where no dynamically linked command starts:
  // the static binary's end-to-end tests take this path, not the coverage build.
  if (::poll(&wanted, 1, -1) < 0) ::nanosleep(&kPause, nullptr);  // GCOVR_EXCL_BR_LINE
}

class FdStream final : public rectangle::OutputStream {
 public:
  explicit FdStream(int fd) noexcept : fd_(fd) {}

  bool write(std::string_view bytes) noexcept override {
    const auto system_write = [this](const char* data, std::size_t size) noexcept {
      return ::write(fd_, data, size);
    };
    const auto wait = [this]() noexcept { wait_until_writable(fd_); };
    const auto attempt = [&](const char* data, std::size_t size) noexcept {
      return rectangle::write_once(system_write, wait, data, size);
    };
    // A write that takes nothing cannot happen for a valid descriptor;
    // should it, it counts as an input/output error.
    error_ = rectangle::write_fully(bytes, attempt, EIO);
    return error_ == 0;
  }

  // The C library's text. The command never reads the locale, so it is the
  // C locale's English, and strerror needs no memory for a known error.
  std::string_view last_error() const noexcept override { return std::strerror(error_); }

 private:
  int fd_;
  int error_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  FdStream out(STDOUT_FILENO);
  FdStream err(STDERR_FILENO);
  const char* const* words = argv;
  const std::span<const char* const> args(words, argc < 0 ? 0 : static_cast<std::size_t>(argc));
  return rectangle::rectangle_main(args, out, err);
}
