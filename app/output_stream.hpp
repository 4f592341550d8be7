#pragma once

#include <string_view>

#include "text/text_sink.hpp"

namespace rectangle {

// A standard stream as the main routine writes to it: the command's own
// interface, which each platform's entry point implements for its streams
// and tests implement with fakes. write() completes a write that the system cuts
// short with further writes, and returns false when one of them fails.
class OutputStream : public text::TextSink {
 public:
  // The system's description of why the last write failed. The text lives
  // as long as the stream, and forming it allocates nothing.
  virtual std::string_view last_error() const = 0;

 protected:
  OutputStream() = default;
  OutputStream(const OutputStream&) = default;
  OutputStream& operator=(const OutputStream&) = default;
  ~OutputStream() = default;
};

}  // namespace rectangle
