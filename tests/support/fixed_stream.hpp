#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "app/output_stream.hpp"

namespace rectangle::testing_support {

// Takes what is written into fixed room, so that capturing a run allocates
// nothing itself; what does not fit is dropped and remembered. Writes can be
// made to fail. Large: give it static storage.
class FixedStream final : public OutputStream {
 public:
  void reset(bool failing = false) {
    failing_ = failing;
    size_ = 0;
    truncated_ = false;
  }

  bool write(std::string_view bytes) override {
    for (const char c : bytes) {
      if (size_ < bytes_.size()) bytes_[size_++] = c;
    }
    truncated_ = truncated_ || size_ == bytes_.size();
    return !failing_;
  }
  std::string_view last_error() const override { return "No space left on device"; }

  std::size_t size() const { return size_; }
  std::string text() const { return {bytes_.data(), size_}; }
  bool truncated() const { return truncated_; }

 private:
  std::array<char, std::size_t{1} << 20U> bytes_{};
  std::size_t size_ = 0;
  bool failing_ = false;
  bool truncated_ = false;
};

}  // namespace rectangle::testing_support
