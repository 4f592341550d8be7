#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/output_stream.hpp"

namespace rectangle::testing_support {

// Records what the main routine writes; writes can be made to fail.
class FakeStream final : public OutputStream {
 public:
  std::string text;
  std::vector<std::string> writes;  // each write call, failed or not
  std::vector<bool> fail_writes;    // which write calls fail, by index

  bool write(std::string_view bytes) override {
    const std::size_t index = writes.size();
    writes.emplace_back(bytes);
    if (index < fail_writes.size() && fail_writes[index]) {
      error_ = "failure " + std::to_string(index + 1);
      return false;
    }
    text += bytes;
    return true;
  }
  std::string_view last_error() const override { return error_; }

 private:
  std::string error_;
};

}  // namespace rectangle::testing_support
