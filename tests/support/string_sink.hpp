#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_buffer.hpp"
#include "text/text_sink.hpp"

namespace rectangle::testing_support {

// Collects what is written to it, and the size of each write.
class StringSink final : public text::TextSink {
 public:
  std::string text;
  std::vector<std::size_t> write_sizes;

  bool write(std::string_view bytes) override {
    text += bytes;
    write_sizes.push_back(bytes.size());
    return true;
  }
};

// The text that `form(TextBuffer&)` writes.
template <typename Form>
std::string formed_text(Form&& form) {
  StringSink sink;
  text::TextBuffer buffer(sink);
  form(buffer);
  buffer.flush();
  return sink.text;
}

}  // namespace rectangle::testing_support
