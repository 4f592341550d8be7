/*
 * Computes the two results in a type wider than the sides and lays each out as a finished line in
 * the object's own buffer.
 */
#include "app/report.hpp"

#include <cassert>
#include <cstring>

namespace rectangle {

number::WideInteger area(std::int64_t first_side, std::int64_t second_side) noexcept {
  return number::product(first_side, second_side);
}

number::WideInteger perimeter(std::int64_t first_side, std::int64_t second_side) noexcept {
  return number::twice(number::sum(first_side, second_side));
}

ReportLine::ReportLine(std::string_view label, number::WideInteger value) noexcept {
  assert(label.size() <= kMaxLabelSize);  // GCOVR_EXCL_BR_LINE: a broken promise
  std::memcpy(buffer_, label.data(), label.size());
  size_ = label.size();
  // With "piiri" and 10 the size goes 5, 6, 8, 9; no NUL follows, so size_ alone marks the end.
  buffer_[size_++] = ' ';
  size_ += text::format_decimal(buffer_ + size_, value);
  buffer_[size_++] = '\n';
}

}  // namespace rectangle
