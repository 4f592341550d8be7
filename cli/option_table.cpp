/*
 * Fills the table's next free slot and sets the caller's cell to the default.
 */
#include "cli/option_table.hpp"

#include <cassert>

#include "text/decimal.hpp"

namespace rectangle::cli {

void OptionTable::define_int(std::int64_t* cell, std::string_view name, std::int64_t default_value,
                             std::string_view help) noexcept {
  assert(size_ < kCapacity && find(name) == nullptr);  // GCOVR_EXCL_BR_LINE: a broken promise
  IntOption& option = options_[size_++];
  // These are views, so the texts must outlive the table.
  option.name = name;
  option.help = help;
  option.cell = cell;
  // A 64-bit value takes at most 20 characters, within the array's 24.
  option.default_text_size = text::format_decimal(option.default_text.data(), default_value);
  *cell = default_value;
}

}  // namespace rectangle::cli
