#include "cli/option_table.hpp"

#include <cassert>

#include "text/decimal.hpp"

namespace rectangle::cli {

void OptionTable::define_int(std::int64_t* cell, std::string_view name, std::int64_t default_value,
                             std::string_view help) noexcept {
  assert(size_ < kCapacity && find(name) == nullptr);  // GCOVR_EXCL_BR_LINE: a broken promise
  // The new option's place in ascending byte order of the names, the order
  // of the help listing; the options after it move up one.
  std::size_t place = size_;
  while (place > 0 && name < options_[place - 1].name) {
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
