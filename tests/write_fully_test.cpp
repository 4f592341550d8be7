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

// The system's write calls, as scripted: each takes at most what it is
// given, but says it took the step's count, as a faulty system might.
struct ScriptedSystem {
  std::vector<int> steps;
  std::size_t call = 0;
  std::string written;

  WriteAttempt operator()(const char* data, std::size_t size) {
    if (call >= steps.size()) ADD_FAILURE() << "a write too many";
    const int step = call < steps.size() ? steps[call++] : -99;
    if (step < 0) return WriteAttempt{0, -step};
    written.append(data, std::min(static_cast<std::size_t>(step), size));
    return WriteAttempt{static_cast<std::size_t>(step), 0};
  }
};

TEST_P(WriteFully, CompletesShortWritesAndReportsTheFailingOne) {
  ScriptedSystem system{GetParam().steps, 0, {}};
  EXPECT_EQ(write_fully("pinta-ala 6\n", system, kStalled), GetParam().result);
  EXPECT_EQ(system.written, GetParam().written);
  EXPECT_EQ(system.call, GetParam().steps.size());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WriteFully,
    testing_support::Rows(WriteCase{{12}, 0, "pinta-ala 6\n"},        // the normal case: one write
                          WriteCase{{4, 8}, 0, "pinta-ala 6\n"},      // cut short, then completed
                          WriteCase{{1, 1, 10}, 0, "pinta-ala 6\n"},  // cut short twice
                          WriteCase{{-28}, 28, ""},                   // fails at once
                          WriteCase{{4, -27}, 27, "pint"},            // the rest fails
                          WriteCase{{0}, kStalled, ""},               // takes nothing: no loop
                          WriteCase{{4, 0}, kStalled, "pint"},
                          WriteCase{{20}, 0, "pinta-ala 6\n"}),  // a system that claims more
    testing_support::ByMember<&WriteCase::steps>{});

TEST(WriteFullyOfNothing, MakesNoCall) {
  ScriptedSystem system;
  EXPECT_EQ(write_fully("", system, kStalled), 0);
  EXPECT_EQ(system.call, 0U);
}

}  // namespace
}  // namespace rectangle
