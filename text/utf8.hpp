#pragma once

#include <cstddef>
#include <string_view>

namespace rectangle::text {

struct Utf8Sequence {
  char32_t code_point;
  std::size_t length;  // 0 when the bytes do not begin a valid sequence
};

// How many bytes the UTF-8 sequence that `lead` begins has: 1 for ASCII,
// 2 to 4 for a lead byte, and 1 for a byte that begins no sequence.
std::size_t utf8_sequence_length(unsigned char lead) noexcept;

// Decodes the UTF-8 sequence that begins at `text[i]` (i < text.size()),
// rejecting stray continuation bytes, overlong forms, surrogates, values
// above U+10FFFF and sequences cut short.
Utf8Sequence decode_utf8(std::string_view text, std::size_t i) noexcept;

// The most bytes that one code point takes in UTF-8.
inline constexpr std::size_t kMaxUtf8Length = 4;

// Writes `code_point` (a scalar value: no surrogate, at most U+10FFFF) in
// UTF-8 at `out`, which has room for kMaxUtf8Length bytes, and returns how
// many bytes it took.
std::size_t encode_utf8(char32_t code_point, char* out) noexcept;

}  // namespace rectangle::text
