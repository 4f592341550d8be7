#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rectangle::cli {

struct Utf8Sequence {
  char32_t code_point;
  std::size_t length;  // 0 when the bytes do not begin a valid sequence
};

// Decodes the UTF-8 sequence that begins at `text[i]` (i < text.size()),
// rejecting stray continuation bytes, overlong forms, surrogates, values
// above U+10FFFF and sequences cut short.
Utf8Sequence decode_utf8(std::string_view text, std::size_t i) noexcept;

// Appends `code_point` (a scalar value: no surrogate, at most U+10FFFF) in UTF-8.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace rectangle::cli
