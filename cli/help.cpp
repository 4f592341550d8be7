#include "cli/help.hpp"

namespace rectangle::cli {

void write_help(text::TextBuffer& out, std::string_view program,
                const OptionTable& table) noexcept {
  out.put("Usage of ");
  out.put(program);
  out.put(":\n");
  // The table holds its options in the listing's order.
  for (const IntOption& option : table) {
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
