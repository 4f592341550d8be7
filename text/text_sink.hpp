#pragma once

#include <string_view>

namespace rectangle::text {

// Where formed text goes: a standard stream in the program, a string in the
// tests. The caller owns it; the command-line layer only hands it bytes.
class TextSink {
 public:
  // Writes all of `bytes`; returns whether they were all written.
  virtual bool write(std::string_view bytes) = 0;

 protected:
  TextSink() = default;
  TextSink(const TextSink&) = default;
  TextSink& operator=(const TextSink&) = default;
  ~TextSink() = default;
};

}  // namespace rectangle::text
