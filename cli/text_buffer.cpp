#include "cli/text_buffer.hpp"

namespace rectangle::cli {
namespace {

// How many bytes a UTF-8 sequence that begins with `lead` has, or 1 for a
// byte that begins none.
std::size_t sequence_length(unsigned char lead) noexcept {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  return 1;
}

}  // namespace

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
      if (sequence_length(byte) > back) cut = kCapacity - back;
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

}  // namespace rectangle::cli
