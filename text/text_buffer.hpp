#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "text/text_sink.hpp"

namespace rectangle::text {

// Collects text in a fixed buffer and hands it to a sink when the buffer is
// full or flushed, so that text of any length is formed without allocating,
// and text of ordinary length reaches the sink in one write.
class TextBuffer {
 public:
  // One page: a write of at most this much to a pipe is never interleaved.
  static constexpr std::size_t kCapacity = 4096;

  explicit TextBuffer(TextSink& sink) noexcept : sink_(sink) {}
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;
  ~TextBuffer() = default;

  void put(char c) noexcept {
    if (size_ == kCapacity) make_room();
    buffer_[size_++] = c;
  }
  void put(std::string_view text) noexcept {
    if (text.size() <= kCapacity && size_ <= kCapacity - text.size()) {
      // Mostly a few bytes. The count stays local: a store of a char may
      // alias any object, so a member count would be reloaded every byte
      // (on musl, -h takes 3,021 instructions against 3,334, a diagnostic
      // 3,545 against 4,093).
      std::size_t size = size_;
      for (const char c : text) buffer_[size++] = c;
      size_ = size;
      return;
    }
    put_long(text);
  }
  // Hands everything collected so far to the sink.
  void flush() noexcept;

 private:
  void put_long(std::string_view text) noexcept;
  // Writes out a full buffer, except the start of a UTF-8 sequence that the
  // buffer's end cuts short: that stays for the next write, so that every
  // write holds whole characters.
  void make_room() noexcept;

  TextSink& sink_;
  // Left uninitialized: only the first size_ bytes are ever read, and the
  // report path builds a buffer that it mostly never uses.
  std::array<char, kCapacity> buffer_;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  std::size_t size_ = 0;
};

}  // namespace rectangle::text
