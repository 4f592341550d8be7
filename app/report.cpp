#include "app/report.hpp"

#include <cassert>
#include <cstring>

namespace rectangle {

cli::Int128 area(std::int64_t first_side, std::int64_t second_side) noexcept {
  return cli::Int128{first_side} * second_side;
}

cli::Int128 perimeter(std::int64_t first_side, std::int64_t second_side) noexcept {
  return 2 * (cli::Int128{first_side} + second_side);
}

ReportLine::ReportLine(std::string_view label, cli::Int128 value) noexcept {
  assert(label.size() <= kMaxLabelSize);  // GCOVR_EXCL_BR_LINE: a broken promise
  std::memcpy(buffer_, label.data(), label.size());
  size_ = label.size();
  buffer_[size_++] = ' ';
  size_ += cli::format_decimal(buffer_ + size_, value);
  buffer_[size_++] = '\n';
}

}  // namespace rectangle
