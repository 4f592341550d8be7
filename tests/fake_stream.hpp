#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/streams.hpp"

namespace rectangle::testing_support {

// Records what the main routine writes; write_line can be made to fail.
class FakeStream final : public OutputStream {
 public:
  std::string text;
  std::vector<std::string> lines;  // each write_line call, failed or not
  std::vector<bool> fail_lines;    // which write_line calls fail, by index

  bool write_line(std::string_view bytes) override {
    const std::size_t index = lines.size();
    lines.emplace_back(bytes);
    if (index < fail_lines.size() && fail_lines[index]) return false;
    text += bytes;
    return true;
  }
  void write_text(std::string_view bytes) override { text += bytes; }
  std::string last_error() const override { return "failure " + std::to_string(lines.size()); }
};

}  // namespace rectangle::testing_support
