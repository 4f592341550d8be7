/*
 * Decodes and encodes single UTF-8 characters, keeping no state between calls. Decoding takes the
 * length from the lead byte, then checks each later byte as it shifts in six bits; length 0
 * reports that no valid character begins there. Encoding checks nothing, so surrogates and values
 * above U+10FFFF are the caller's to keep out.
 */
#include "text/utf8.hpp"

namespace rectangle::text {

// C0, C1 and F5 to FF begin no valid sequence, so they get 1, as ASCII and continuation bytes do.
std::size_t utf8_sequence_length(unsigned char lead) noexcept {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  return 1;
}

// The lead byte is read unchecked, so `i` must be below text.size().
Utf8Sequence decode_utf8(std::string_view text, std::size_t i) noexcept {
  const auto byte_at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte_at(i);
  if (lead < 0x80) return {lead, 1};

  const std::size_t length = utf8_sequence_length(static_cast<unsigned char>(lead));
  if (length == 1) return {0, 0};  // a continuation byte, or no lead byte at all
  // The lead byte's payload: 5, 4 or 3 bits.
  char32_t code_point = lead & (0x7FU >> length);
  unsigned low = 0x80;  // the allowed range of the second byte
  unsigned high = 0xBF;
  if (lead == 0xE0) low = 0xA0;   // overlong
  if (lead == 0xED) high = 0x9F;  // surrogates
  if (lead == 0xF0) low = 0x90;   // overlong
  if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  // Must precede the loop, which reads up to `length` bytes without a bounds check.
  if (text.size() - i < length) return {0, 0};

  for (std::size_t k = 1; k < length; ++k) {
    const unsigned byte = byte_at(i + k);
    const unsigned min = k == 1 ? low : 0x80U;
    const unsigned max = k == 1 ? high : 0xBFU;
    if (byte < min || byte > max) return {0, 0};
    // E6 97 A5 builds up as 0x6, 0x197, 0x65E5.
    code_point = (code_point << 6) | (byte & 0x3FU);
  }
  return {code_point, length};
}

std::size_t encode_utf8(char32_t code_point, char* out) noexcept {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (code_point < 0x80) {
    out[0] = byte(code_point);
    return 1;
  }
  if (code_point < 0x800) {
    out[0] = byte(0xC0 | (code_point >> 6));
    out[1] = byte(0x80 | (code_point & 0x3F));
    return 2;
  }
  if (code_point < 0x10000) {
    out[0] = byte(0xE0 | (code_point >> 12));
    out[1] = byte(0x80 | ((code_point >> 6) & 0x3F));
    out[2] = byte(0x80 | (code_point & 0x3F));
    return 3;
  }
  out[0] = byte(0xF0 | (code_point >> 18));
  out[1] = byte(0x80 | ((code_point >> 12) & 0x3F));
  out[2] = byte(0x80 | ((code_point >> 6) & 0x3F));
  out[3] = byte(0x80 | (code_point & 0x3F));
  return 4;
}

}  // namespace rectangle::text
