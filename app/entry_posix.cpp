// The program's edge on POSIX systems: arguments arrive as bytes and go to
// the main routine untouched; output goes to the file descriptors with
// write(2). A reader that has gone away ends the process by SIGPIPE, as it
// does for every filter.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>

#include "app/rectangle_main.hpp"

namespace {

class FdStream final : public rectangle::OutputStream {
 public:
  explicit FdStream(int fd) : fd_(fd) {}

  bool write_line(std::string_view bytes) override {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      error_ = errno;
      return false;
    }
    if (static_cast<std::size_t>(written) != bytes.size()) {
      error_ = 0;  // cut short: no error from the system
      return false;
    }
    return true;
  }

  void write_text(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  std::string last_error() const override {
    return error_ == 0 ? "short write" : std::strerror(error_);
  }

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
