#include "text/text_buffer.hpp"

#include "text/utf8.hpp"

namespace rectangle::text {

void TextBuffer::flush() noexcept {
  if (size_ == 0) return;
  // A failed write is the sink's to report; the text goes on regardless.
  (void)sink_.write(std::string_view(buffer_.data(), size_));
  size_ = 0;
}

void TextBuffer::make_room() noexcept {
  // Called on a full buffer only. The cut goes before the last lead byte
  // among the final three bytes, if its sequence would run past the end.
  std::size_t cut = kCapacity;
  for (std::size_t back = 1; back <= 3; ++back) {
    const auto byte = static_cast<unsigned char>(buffer_[kCapacity - back]);
    if ((byte & 0xC0U) != 0x80U) {
      if (utf8_sequence_length(byte) > back) cut = kCapacity - back;
      break;
    }
  }
  (void)sink_.write(std::string_view(buffer_.data(), cut));
  std::size_t kept = 0;
  for (std::size_t i = cut; i < kCapacity; ++i) buffer_[kept++] = buffer_[i];
  size_ = kept;
}

void TextBuffer::put_long(std::string_view text) noexcept {
  for (const char c : text) put(c);
}

}  // namespace rectangle::text
