// The end-to-end tests' main: the command is the one just built, unless the
// first argument names another program.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/support/e2e.hpp"

namespace rectangle::testing_support {
namespace {
std::string& command_path() {
  static std::string path = RECTANGLE_PROGRAM;
  return path;
}
}  // namespace

const std::string& command() { return command_path(); }
void use_command(std::string path) { command_path() = std::move(path); }

}  // namespace rectangle::testing_support

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) rectangle::testing_support::use_command(argv[1]);
  return RUN_ALL_TESTS();
}
