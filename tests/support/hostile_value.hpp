#pragma once

#include <cstddef>
#include <string>

namespace rectangle::testing_support {

// The hostile value that the tests, the scripts and the benchmark share
// (tests/data/hostile-value): 100,000 bytes of what the quoted form
// escapes, controls, bytes that are not UTF-8, quotes and backslashes.
struct HostileValue {
  std::string value;
  std::string quoted;  // as a diagnostic shows it, quotes included
};

// The file's bytes, repeated or cut to `length` if that is given.
HostileValue hostile_value(std::size_t length = 0);

}  // namespace rectangle::testing_support
