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
#include "platform/posix_write_attempt.hpp"
#include "platform/write_fully.hpp"

namespace {

// How long to sleep between tries when the system will not wait for us.
constexpr timespec kPause{0, 10'000'000};  // 10 ms

// A standard stream's descriptor, as attempt_posix_write uses it.
struct Descriptor {
  int fd;

  ssize_t system_write(const char* data, std::size_t size) const noexcept {
    return ::write(fd, data, size);
  }

  // Sleeps until the descriptor can take more. Readiness is only a hint: on
  // an error or a hang-up the next write meets the descriptor's own error
  // and reports it. Where poll(2) fails instead of waiting (it takes no
  // descriptor when RLIMIT_NOFILE is 0; a signal handler, which the command
  // installs none of, would interrupt it), a short sleep stands in, and the
  // write tries again.
  void wait_until_writable() const noexcept {
    pollfd wanted{fd, POLLOUT, 0};
    // Only under RLIMIT_NOFILE 0, where no dynamically linked command starts:
    // the static binary's end-to-end tests take this path, not the coverage build.
    if (::poll(&wanted, 1, -1) < 0) ::nanosleep(&kPause, nullptr);  // GCOVR_EXCL_BR_LINE
  }
};

// The C library's own words for an error, as the C locale has them: the
// command reads no locale. glibc's strerror first looks for a translation,
// and Debian 13's (2.41) allocates for that even in the C locale; its
// strerrordesc_np (2.32 and later) is the untranslated text itself, from a
// table. musl's strerror is a table look-up.
std::string_view error_text(int error) noexcept {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
  const char* text = ::strerrordesc_np(error);
  // An error number it does not know: write(2) gives none such.
  return text != nullptr ? text : std::strerror(error);  // GCOVR_EXCL_BR_LINE
#else
  return std::strerror(error);
#endif
}

class FdStream final : public rectangle::OutputStream {
 public:
  explicit FdStream(int fd) noexcept : descriptor_{fd} {}

  bool write(std::string_view bytes) noexcept override {
    const auto attempt_write = [this](const char* data, std::size_t size) noexcept {
      return rectangle::attempt_posix_write(descriptor_, data, size);
    };
    // A write that takes nothing cannot happen for a valid descriptor;
    // should it, it counts as an input/output error.
    error_ = rectangle::write_fully(bytes, attempt_write, EIO);
    return error_ == 0;
  }

  std::string_view last_error() const noexcept override { return error_text(error_); }

 private:
  Descriptor descriptor_;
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
