#pragma once

#include <string>
#include <string_view>

namespace rectangle {

// Windows speaks UTF-16 at its edges; inside, all text is UTF-8.

// An unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);

// A byte that does not begin a valid UTF-8 sequence becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);

}  // namespace rectangle
