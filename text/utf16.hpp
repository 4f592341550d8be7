#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace rectangle::text {

// Windows speaks UTF-16 at its edges; inside, all text is UTF-8. Both
// conversions write into room the caller provides.

// The most UTF-8 bytes that one UTF-16 unit can turn into.
inline constexpr std::size_t kUtf8BytesPerUtf16Unit = 3;

// Writes `text` in UTF-8 at `out`, which has room for
// kUtf8BytesPerUtf16Unit bytes per unit of `text`, and returns how many
// bytes it wrote. An unpaired surrogate becomes U+FFFD.
std::size_t utf16_to_utf8(std::u16string_view text, char* out) noexcept;

// How much of a UTF-8 text one call turned into UTF-16.
struct Utf16Chunk {
  std::size_t consumed = 0;  // bytes of the UTF-8 text
  std::size_t produced = 0;  // UTF-16 units written
};

// Turns as many whole characters from the start of `text` into UTF-16 as
// fit in `out` (which has room for at least two units). A byte that does
// not begin a valid UTF-8 sequence becomes U+FFFD.
Utf16Chunk utf8_to_utf16(std::string_view text, std::span<char16_t> out) noexcept;

}  // namespace rectangle::text
