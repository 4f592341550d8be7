// Reads the input as UTF-16 (a byte that picks a chunk size, then pairs of
// bytes, little-endian) and checks the command's conversions against ICU's:
// UTF-16 to UTF-8, with U+FFFD for an unpaired surrogate, as Windows'
// arguments and messages arrive; and the UTF-8 that makes, always well
// formed, back to UTF-16 in chunks of the size picked, as the console
// writer converts it, and to UTF-8 again, unchanged.
#include <unicode/ustring.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf16.hpp"

namespace {

using rectangle::text::kUtf8BytesPerUtf16Unit;

void check(bool holds, const char* what) {
  if (holds) return;
  (void)std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

std::string ours_to_utf8(std::u16string_view units) {
  std::string out(kUtf8BytesPerUtf16Unit * units.size(), '\0');
  out.resize(rectangle::text::utf16_to_utf8(units, out.data()));
  return out;
}

std::string icu_to_utf8(std::u16string_view units) {
  std::string out(kUtf8BytesPerUtf16Unit * units.size(), '\0');
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<std::int32_t>(out.size()), &length, units.data(),
                     static_cast<std::int32_t>(units.size()), 0xFFFD, nullptr, &status);
  check(U_SUCCESS(status), "ICU could not convert to UTF-8");
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::u16string icu_to_utf16(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');  // never more units than bytes
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(out.data(), static_cast<std::int32_t>(out.size()), &length, bytes.data(),
                static_cast<std::int32_t>(bytes.size()), &status);
  check(U_SUCCESS(status), "ICU found no well-formed UTF-8");
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::u16string ours_to_utf16(std::string_view bytes, std::size_t room) {
  std::u16string out;
  std::vector<char16_t> chunk(room);
  while (!bytes.empty()) {
    const rectangle::text::Utf16Chunk converted = rectangle::text::utf8_to_utf16(bytes, chunk);
    check(converted.consumed != 0 && converted.produced <= room, "a chunk made no progress");
    out.append(chunk.data(), converted.produced);
    bytes.remove_prefix(converted.consumed);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t room = 2 + data[0] % 7;  // the least room a chunk may have, and a little more
  std::u16string units((size - 1) / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8U));
  }

  const std::string utf8 = ours_to_utf8(units);
  check(utf8 == icu_to_utf8(units), "UTF-16 to UTF-8 differs from ICU's");

  const std::u16string again = ours_to_utf16(utf8, room);
  check(again == icu_to_utf16(utf8), "UTF-8 to UTF-16 differs from ICU's");
  check(ours_to_utf8(again) == utf8, "UTF-8 does not come back from UTF-16 unchanged");
  return 0;
}
