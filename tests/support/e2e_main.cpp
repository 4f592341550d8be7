// The end-to-end tests' main: the command under test and how to run it
// come from the options after GoogleTest's own,
//   --command=PATH [--emulator=WORD]... [--loader-free] [--instrumented] [--value-rows]
// each --emulator= one word of the emulator's command line. They are read
// before GoogleTest registers the parameterized tests, which some of them
// choose.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/e2e.hpp"
#include "tests/support/process.hpp"

namespace rectangle::testing_support {
namespace {
CommandUnderTest& settings() {
  static CommandUnderTest command;
  return command;
}

// Takes our options out of argv, leaving GoogleTest's and any unknown one.
// Returns the emulator's words.
std::vector<std::string> take_options(int& argc, char** argv) {
  std::vector<std::string> emulator;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value_of = [&](std::string_view name) -> const char* {
      return arg.starts_with(name) ? argv[i] + name.size() : nullptr;
    };
    if (const char* path = value_of("--command=")) {
      settings().path = path;
    } else if (const char* word = value_of("--emulator=")) {
      emulator.emplace_back(word);
    } else if (arg == "--loader-free") {
      settings().loader_free = true;
    } else if (arg == "--instrumented") {
      settings().instrumented = true;
    } else if (arg == "--value-rows") {
      settings().value_rows = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return emulator;
}
}  // namespace

const CommandUnderTest& command_under_test() { return settings(); }

}  // namespace rectangle::testing_support

int main(int argc, char** argv) {
  using namespace rectangle::testing_support;
  run_programs_under(take_options(argc, argv));
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) {
    std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[1]);
    return 2;
  }
  if (command().empty()) {
    std::fprintf(stderr, "%s: no command to test (--command=PATH)\n", argv[0]);
    return 2;
  }
  return RUN_ALL_TESTS();
}
