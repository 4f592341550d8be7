#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/decimal.hpp"

namespace rectangle {

// Exact results: the product and the sums of two 64-bit sides always fit.
cli::Int128 area(std::int64_t first_side, std::int64_t second_side) noexcept;
cli::Int128 perimeter(std::int64_t first_side, std::int64_t second_side) noexcept;

// One report line, formed whole on the stack: label, space, value, LF.
class ReportLine {
 public:
  ReportLine(std::string_view label, cli::Int128 value) noexcept;
  std::string_view bytes() const noexcept { return {buffer_, size_}; }

 private:
  static constexpr std::size_t kMaxLabelSize = 16;
  char buffer_[kMaxLabelSize + 1 + cli::kMaxDecimalSize + 1];
  std::size_t size_ = 0;
};

}  // namespace rectangle
