#include "cli/quote.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "cli/printable_ranges.hpp"
#include "cli/utf8.hpp"

namespace rectangle::cli {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Collects the quoted form in a small buffer and hands it to the string in
// chunks, so that each character costs a few stores, not a string append.
// Everything goes in as whole pieces of at most kLongestPiece bytes, and each
// piece makes its own room.
class ChunkedAppender {
 public:
  static constexpr std::size_t kLongestPiece = 10;  // \UXXXXXXXX

  explicit ChunkedAppender(std::string& out) : out_(out) {}
  ~ChunkedAppender() { flush(); }
  ChunkedAppender(const ChunkedAppender&) = delete;
  ChunkedAppender& operator=(const ChunkedAppender&) = delete;

  void put(std::string_view piece) {
    assert(piece.size() <= kLongestPiece);  // GCOVR_EXCL_BR_LINE: a broken promise
    if (size_ + piece.size() > sizeof buffer_) flush();
    for (const char c : piece) buffer_[size_++] = c;  // a few bytes: no call to memcpy
  }
  void put(char c) { put(std::string_view(&c, 1)); }
  // A backslash, `letter` and `digits` lower-case hex digits of `value`.
  void put_escape(char letter, std::uint32_t value, int digits) {
    char piece[kLongestPiece] = {'\\', letter};
    std::size_t size = 2;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
      piece[size++] = kHexDigits[(value >> shift) & 0xFU];
    }
    put(std::string_view(piece, size));
  }

 private:
  void flush() {
    out_.append(buffer_, size_);
    size_ = 0;
  }
  std::string& out_;
  char buffer_[512]{};
  std::size_t size_ = 0;
};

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

void append_quoted(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() + 2);
  ChunkedAppender quoted(out);
  quoted.put('"');
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned byte = byte_at(text, i);
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
      quoted.put(static_cast<char>(byte));  // the common case: printable ASCII
      ++i;
      continue;
    }
    const Utf8Sequence d = decode_utf8(text, i);
    if (d.length == 0) {
      quoted.put_escape('x', byte, 2);
      ++i;
      continue;
    }
    const char32_t c = d.code_point;
    if (c == '"' || c == '\\') {
      quoted.put(c == '"' ? R"(\")" : R"(\\)");
    } else if (is_printable(c)) {
      quoted.put(text.substr(i, d.length));
    } else if (c >= 0x07 && c <= 0x0D) {
      const char piece[] = {'\\', "abtnvfr"[c - 0x07]};
      quoted.put(std::string_view(piece, 2));
    } else if (c < 0x20) {
      quoted.put_escape('x', c, 2);
    } else if (c < 0x10000) {
      quoted.put_escape('u', c, 4);
    } else {
      quoted.put_escape('U', c, 8);
    }
    i += d.length;
  }
  quoted.put('"');
}

}  // namespace rectangle::cli
