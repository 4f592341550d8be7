/*
 * Prints the options by name while leaving the table in definition order, by sorting pointers to
 * them on the stack.
 */
#include "cli/help.hpp"

#include <algorithm>
#include <array>

namespace rectangle::cli {

void write_help(text::TextBuffer& out, std::string_view program,
                const OptionTable& table) noexcept {
  out.put("Usage of ");
  out.put(program);
  out.put(":\n");

  std::array<const IntOption*, OptionTable::kCapacity> sorted{};
  std::size_t count = 0;
  // The array has the table's own capacity, so it cannot overflow.
  for (const IntOption& option : table) sorted[count++] = &option;
  // Sorting stops at `count` because the entries beyond are null and the comparison dereferences
  // both pointers.
  std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count),
            [](const IntOption* a, const IntOption* b) { return a->name < b->name; });

  for (std::size_t i = 0; i < count; ++i) {
    const IntOption& option = *sorted[i];
    out.put("  -");
    out.put(option.name);
    out.put(" int\n    \t");
    out.put(option.help);
    out.put(" (default ");
    out.put(option.default_string());
    out.put(")\n");
  }
}

}  // namespace rectangle::cli
