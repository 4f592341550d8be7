/*
 * Writes text between double quotes so that unprintable or malformed bytes stay visible. Plain
 * ASCII is copied directly; the rest is decoded one sequence at a time and then copied or escaped
 * according to its code point.
 */
#include "cli/quote.hpp"

#include <algorithm>
#include <cstdint>

#include "cli/printable_ranges.hpp"
#include "cli/utf8.hpp"

namespace rectangle::cli {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// A backslash, `letter` and `digits` lower-case hex digits of `value`.
void put_escape(TextBuffer& out, char letter, std::uint32_t value, int digits) noexcept {
  out.put('\\');
  out.put(letter);
  // Highest digit first: 0xAD with four digits uses shifts 12, 8, 4, 0 and gives 00ad.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    out.put(kHexDigits[(value >> shift) & 0xFU]);
  }
}

unsigned byte_at(std::string_view text, std::size_t i) noexcept {
  // Plain char may be signed; without the cast a byte from 0x80 up would become a huge value.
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
      continue;
    }
    const Utf8Sequence d = decode_utf8(text, i);
    if (d.length == 0) {
      // A byte that decodes to nothing is shown by its raw value, so 0xFF becomes \xff.
      put_escape(out, 'x', byte, 2);
      ++i;
      continue;
    }
    const char32_t c = d.code_point;
    // Tested before is_printable, which accepts both characters and would let them through
    // unescaped.
    if (c == '"' || c == '\\') {
      out.put(c == '"' ? R"(\")" : R"(\\)");
    } else if (is_printable(c)) {
      out.put(text.substr(i, d.length));
    } else if (c >= 0x07 && c <= 0x0D) {
      out.put('\\');
      // A line feed, 0x0A, picks index 3, the "n".
      out.put("abtnvfr"[c - 0x07]);
    } else if (c < 0x20) {
      put_escape(out, 'x', c, 2);
    } else if (c < 0x10000) {
      put_escape(out, 'u', c, 4);
    } else {
      put_escape(out, 'U', c, 8);
    }
    i += d.length;
  }
  out.put('"');
}

}  // namespace rectangle::cli
