#include "cli/option_table.hpp"

#include <cassert>

#include "text/decimal.hpp"

namespace rectangle::cli {
namespace {

// Whether `a` comes before `b` in byte order. Names are a few bytes long:
// compared in place, as find() compares them, without a call to memcmp.
bool comes_before(std::string_view a, std::string_view b) noexcept {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

void OptionTable::define_int(std::int64_t* cell, std::string_view name, std::int64_t default_value,
                             std::string_view help) noexcept {
  assert(size_ < kCapacity && find(name) == nullptr);  // GCOVR_EXCL_BR_LINE: a broken promise
  // The new option's place in ascending byte order of the names, the order
  // of the help listing; the options after it move up one.
  std::size_t place = size_;
  while (place > 0 && comes_before(name, options_[place - 1].name)) {
    options_[place] = options_[place - 1];
    --place;
  }
  IntOption& option = options_[place];
  option.name = name;
  option.help = help;
  option.cell = cell;
  option.default_text_size = text::format_decimal(option.default_text.data(), default_value);
  ++size_;
  *cell = default_value;
}

}  // namespace rectangle::cli
