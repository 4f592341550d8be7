#include "text/quote.hpp"

#include <algorithm>
#include <cstdint>

#include "text/printable_ranges.hpp"
#include "text/utf8.hpp"

namespace rectangle::text {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// A backslash, `letter` and `digits` lower-case hex digits of `value`,
// handed over as one piece.
void put_escape(TextBuffer& out, char letter, std::uint32_t value, int digits) noexcept {
  char piece[10] = {'\\', letter};  // the longest: \UXXXXXXXX
  std::size_t size = 2;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    piece[size++] = kHexDigits[(value >> shift) & 0xFU];
  }
  out.put(std::string_view(piece, size));
}

// The quoted form of character `c`, whose UTF-8 bytes are `raw`.
void put_character(TextBuffer& out, char32_t c, std::string_view raw) noexcept {
  if (c == '"' || c == '\\') {
    const char piece[] = {'\\', static_cast<char>(c)};
    out.put(std::string_view(piece, 2));
  } else if (is_printable(c)) {
    out.put(raw);
  } else if (c >= 0x07 && c <= 0x0D) {
    const char piece[] = {'\\', "abtnvfr"[c - 0x07]};
    out.put(std::string_view(piece, 2));
  } else if (c < 0x20) {
    put_escape(out, 'x', c, 2);
  } else if (c < 0x10000) {
    put_escape(out, 'u', c, 4);
  } else {
    put_escape(out, 'U', c, 8);
  }
}

unsigned byte_at(std::string_view text, std::size_t i) noexcept {
  return static_cast<unsigned char>(text[i]);
}

}  // namespace

bool is_printable(char32_t c) noexcept {
  if (c <= 0xFF) return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c != 0xAD);
  const CodePointRange* end = kPrintableRanges + kPrintableRangeCount;
  // The first range that does not end before c holds c, if any does.
  const CodePointRange* range = std::lower_bound(
      kPrintableRanges, end, c, [](const CodePointRange& r, char32_t v) { return r.last < v; });
  return range != end && c >= range->first;
}

void write_quoted(TextBuffer& out, std::string_view text) noexcept {
  out.put('"');
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned byte = byte_at(text, i);
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
      out.put(static_cast<char>(byte));  // the common case: printable ASCII
      ++i;
    } else if (byte < 0x80) {
      put_character(out, byte, {text.data() + i, 1});  // ASCII needs no decoding
      ++i;
    } else if (const Utf8Sequence d = decode_utf8(text, i); d.length != 0) {
      put_character(out, d.code_point, {text.data() + i, d.length});
      i += d.length;
    } else {
      put_escape(out, 'x', byte, 2);  // not the start of a UTF-8 sequence
      ++i;
    }
  }
  out.put('"');
}

}  // namespace rectangle::text
