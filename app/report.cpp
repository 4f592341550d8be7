#include "app/report.hpp"

#include <cassert>
#include <cstring>

namespace rectangle {

cli::WideInteger area(std::int64_t first_side, std::int64_t second_side) noexcept {
  return cli::product(first_side, second_side);
}

cli::WideInteger perimeter(std::int64_t first_side, std::int64_t second_side) noexcept {
  return cli::twice(cli::sum(first_side, second_side));
}

ReportLine::ReportLine(std::string_view label, cli::WideInteger value) noexcept {
  assert(label.size() <= kMaxLabelSize);  // GCOVR_EXCL_BR_LINE: a broken promise
  std::memcpy(buffer_, label.data(), label.size());
  size_ = label.size();
  buffer_[size_++] = ' ';
  size_ += cli::format_decimal(buffer_ + size_, value);
  buffer_[size_++] = '\n';
}

}  // namespace rectangle
