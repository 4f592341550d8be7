#include "platform/write_fully.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/row_name.hpp"

namespace rectangle {
namespace {

constexpr int kStalled = 5;

// A system whose write calls behave as scripted, one step per call: a
// number of bytes taken, or an error (a negative step).
struct WriteCase {
  std::vector<int> steps;
  int result;
  std::string written;
};

class WriteFully : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteFully, CompletesShortWritesAndReportsTheFailingOne) {
  const std::string bytes = "pinta-ala 6\n";
  std::string written;
  std::size_t call = 0;
  const auto write_once = [&](const char* data, std::size_t size) {
    const std::vector<int>& steps = GetParam().steps;
    if (call >= steps.size()) ADD_FAILURE() << "a write too many";
    const int step = call < steps.size() ? steps[call++] : -99;
    if (step < 0) return WriteAttempt{0, -step};
    const auto taken = std::min(static_cast<std::size_t>(step), size);
    written.append(data, taken);
    return WriteAttempt{taken, 0};
  };
  EXPECT_EQ(write_fully(bytes, write_once, kStalled), GetParam().result);
  EXPECT_EQ(written, GetParam().written);
  EXPECT_EQ(call, GetParam().steps.size());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WriteFully,
    testing::Values(WriteCase{{12}, 0, "pinta-ala 6\n"},        // the normal case: one write
                    WriteCase{{4, 8}, 0, "pinta-ala 6\n"},      // cut short, then completed
                    WriteCase{{1, 1, 10}, 0, "pinta-ala 6\n"},  // cut short twice
                    WriteCase{{-28}, 28, ""},                   // fails at once
                    WriteCase{{4, -27}, 27, "pint"},            // the rest fails
                    WriteCase{{0}, kStalled, ""},               // takes nothing: no loop
                    WriteCase{{4, 0}, kStalled, "pint"},
                    WriteCase{{20}, 0, "pinta-ala 6\n"}),  // a system that claims more
    testing_support::ByMember<&WriteCase::steps>{});

TEST(WriteFullyOfNothing, MakesNoCall) {
  const auto write_once = [](const char* /*data*/, std::size_t /*size*/) {
    ADD_FAILURE() << "no call expected";
    return WriteAttempt{};
  };
  EXPECT_EQ(write_fully("", write_once, kStalled), 0);
}

}  // namespace
}  // namespace rectangle
