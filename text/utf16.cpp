/*
 * Converts text between UTF-16 and UTF-8 into room the caller provides, one character per loop
 * turn, with a code point as the step between. Malformed input does not stop either conversion: it
 * becomes U+FFFD. Only the direction to UTF-16 can end early, when the room runs out, and its
 * caller goes on from the consumed count.
 */
#include "text/utf16.hpp"

#include "text/utf8.hpp"

namespace rectangle::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char16_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::size_t utf16_to_utf8(std::u16string_view text, char* out) noexcept {
  std::size_t size = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    char32_t code_point = unit;
    if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
      const auto high_bits = static_cast<char32_t>(unit - 0xD800U);
      const auto low_bits = static_cast<char32_t>(text[i + 1] - 0xDC00U);
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      code_point = 0x10000U + (high_bits << 10U) + low_bits;
      ++i;
    } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      code_point = kReplacement;
    }
    size += encode_utf8(code_point, out + size);
  }
  return size;
}

Utf16Chunk utf8_to_utf16(std::string_view text, std::span<char16_t> out) noexcept {
  Utf16Chunk chunk;
  while (chunk.consumed < text.size()) {
    const Utf8Sequence sequence = decode_utf8(text, chunk.consumed);
    const char32_t code_point = sequence.length == 0 ? kReplacement : sequence.code_point;
    const std::size_t units = code_point < 0x10000 ? 1 : 2;
    // A pair that finds one unit left stays unconsumed, whole, for the next call.
    if (out.size() - chunk.produced < units) break;
    if (units == 1) {
      out[chunk.produced++] = static_cast<char16_t>(code_point);
    } else {
      out[chunk.produced++] = static_cast<char16_t>(0xD800 + ((code_point - 0x10000) >> 10));
      out[chunk.produced++] = static_cast<char16_t>(0xDC00 + ((code_point - 0x10000) & 0x3FF));
    }
    // Stepping over one bad byte keeps the loop moving; ED A0 80 yields three U+FFFD.
    chunk.consumed += sequence.length == 0 ? 1 : sequence.length;
  }
  return chunk;
}

}  // namespace rectangle::text
