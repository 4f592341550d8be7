#include "cli/help.hpp"

#include <algorithm>
#include <array>

namespace rectangle::cli {

void append_help(std::string& out, std::string_view program, const OptionTable& table) {
  out += "Usage of ";
  out += program;
  out += ":\n";

  std::array<const IntOption*, OptionTable::kCapacity> sorted{};
  std::size_t count = 0;
  for (const IntOption& option : table) sorted[count++] = &option;
  std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(count),
            [](const IntOption* a, const IntOption* b) { return a->name < b->name; });

  for (std::size_t i = 0; i < count; ++i) {
    const IntOption& option = *sorted[i];
    out += "  -";
    out += option.name;
    out += " int\n    \t";
    out += option.help;
    out += " (default ";
    out += option.default_string();
    out += ")\n";
  }
}

}  // namespace rectangle::cli
