#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "number/wide_integer.hpp"
#include "text/decimal.hpp"

namespace rectangle {

// Exact results, however large the sides.
number::WideInteger area(std::int64_t first_side, std::int64_t second_side) noexcept;
number::WideInteger perimeter(std::int64_t first_side, std::int64_t second_side) noexcept;

// One report line, formed whole on the stack: label, space, value, LF.
class ReportLine {
 public:
  ReportLine(std::string_view label, number::WideInteger value) noexcept;
  std::string_view bytes() const noexcept { return {buffer_, size_}; }

 private:
  static constexpr std::size_t kMaxLabelSize = 16;
  char buffer_[kMaxLabelSize + 1 + text::kMaxDecimalSize + 1];
  std::size_t size_ = 0;
};

}  // namespace rectangle
