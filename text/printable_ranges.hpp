#pragma once

#include <cstddef>

namespace rectangle::text {

// A closed range of code points, both ends included.
struct CodePointRange {
  char32_t first;
  char32_t last;
};

// The code points above U+00FF that count as printable (letters, marks,
// numbers, punctuation and symbols), sorted and disjoint. Generated.
extern const CodePointRange kPrintableRanges[];
extern const std::size_t kPrintableRangeCount;
extern const char kUnicodeVersion[];

}  // namespace rectangle::text
