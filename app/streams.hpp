#pragma once

#include <string>
#include <string_view>

namespace rectangle {

// A standard stream as the main routine sees it. Each platform provides its
// own; tests provide fakes.
class OutputStream {
 public:
  virtual ~OutputStream() = default;

  // Writes `bytes` with one write, neither retried nor completed if cut
  // short; returns whether all of them were written.
  virtual bool write_line(std::string_view bytes) = 0;

  // Writes all of `bytes`, however many writes it takes; a failure is ignored.
  virtual void write_text(std::string_view bytes) = 0;

  // The system's description of why the last write_line failed.
  virtual std::string last_error() const = 0;
};

}  // namespace rectangle
