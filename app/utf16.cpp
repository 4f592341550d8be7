/*
 * Converts text between UTF-16 and UTF-8, one code point per pass of each loop; malformed input is
 * replaced, never rejected.
 */
#include "app/utf16.hpp"

#include "cli/utf8.hpp"

namespace rectangle {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    char32_t code_point = unit;
    if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
      const auto high_bits = static_cast<char32_t>(unit - 0xD800U);
      const auto low_bits = static_cast<char32_t>(text[i + 1] - 0xDC00U);
      // For D83D DE00 the halves are 0x3D and 0x200, which gives 0x10000 + 0xF400 + 0x200 =
      // U+1F600.
      code_point = 0x10000U + (high_bits << 10U) + low_bits;
      ++i;
    } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      code_point = kReplacement;
    }
    cli::append_utf8(out, code_point);
  }
  return out;
}

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  // No sequence yields more units than it has bytes: four bytes become two units.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const cli::Utf8Sequence sequence = cli::decode_utf8(text, i);
    const char32_t code_point = sequence.length == 0 ? kReplacement : sequence.code_point;
    // Length 0 marks an undecodable byte; stepping over it alone keeps the loop moving and gives
    // each such byte its own replacement.
    i += sequence.length == 0 ? 1 : sequence.length;
    if (code_point < 0x10000) {
      out += static_cast<char16_t>(code_point);
    } else {
      // U+1F600 less 0x10000 is 0xF600: the top bits 0x3D give D83D, the low ten 0x200 give DE00.
      out += static_cast<char16_t>(0xD800 + ((code_point - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code_point - 0x10000) & 0x3FF));
    }
  }
  return out;
}

}  // namespace rectangle
