#pragma once

#include <string>
#include <string_view>

namespace rectangle::testing_support {

// The help listing, as the command writes it for the invocation name given:
// every test that expects it takes it from here.
inline std::string help_listing(std::string_view name = "rectangle") {
  return "Usage of " + std::string(name) +
         ":\n"
         "  -s1 int\n    \ts on sivu (default 3)\n"
         "  -s2 int\n    \ts on sivu (default 2)\n";
}

}  // namespace rectangle::testing_support
