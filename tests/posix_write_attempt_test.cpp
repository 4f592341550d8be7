#include "platform/posix_write_attempt.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/write_fully.hpp"
#include "tests/support/row_name.hpp"

namespace rectangle {
namespace {

// A descriptor whose write(2) behaves as scripted, one step per call: a
// count of bytes taken, or an error (a negative step) that it sets errno
// to. Like the real call, a call that succeeds leaves errno as it was.
struct ScriptedDescriptor {
  std::vector<int> steps;
  std::size_t call = 0;
  int waits = 0;

  long system_write(const char* /*data*/, std::size_t /*size*/) {
    if (call >= steps.size()) {
      ADD_FAILURE() << "a write too many";
      errno = EBADF;
      return -1;
    }
    const int step = steps[call++];
    if (step >= 0) return step;
    errno = -step;
    return -1;
  }

  void wait_until_writable() { ++waits; }
};

struct AttemptCase {
  std::vector<int> steps;
  std::size_t written;
  int error;
  int waits;
};

class PosixWriteAttempt : public testing::TestWithParam<AttemptCase> {};

TEST_P(PosixWriteAttempt, RetriesSignalsAndRefusalsOnly) {
  errno = 0;
  ScriptedDescriptor descriptor{GetParam().steps};
  const WriteAttempt attempt = attempt_posix_write(descriptor, "piiri 10\n", 9);
  EXPECT_EQ(attempt.written, GetParam().written);
  EXPECT_EQ(attempt.error, GetParam().error);
  EXPECT_EQ(descriptor.waits, GetParam().waits);
  EXPECT_EQ(descriptor.call, GetParam().steps.size());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PosixWriteAttempt,
    testing_support::Rows(AttemptCase{{9}, 9, 0, 0},          // taken at once
                          AttemptCase{{4}, 4, 0, 0},          // cut short: the caller goes on
                          AttemptCase{{-EINTR, 9}, 9, 0, 0},  // a signal: again, no wait
                          AttemptCase{{-EAGAIN, -EAGAIN, 9}, 9, 0, 2},  // refused: wait, then again
                          AttemptCase{{-EAGAIN, -EINTR, 9}, 9, 0, 1},
                          AttemptCase{{-EAGAIN, -ENOSPC}, 0, ENOSPC, 1},  // an error ends it
                          AttemptCase{{-EPIPE}, 0, EPIPE, 0},
                          AttemptCase{{-EAGAIN, 0}, 0, 0, 1}),  // nothing taken is an answer too
    testing_support::ByMember<&AttemptCase::steps>{});

// errno still says EAGAIN when a later write takes nothing; reading it then
// would wait for room that the descriptor already reports, for ever.
TEST(PosixWrite, TakingNothingAfterARefusalIsAnInputOutputErrorNotAnEndlessWait) {
  errno = 0;
  ScriptedDescriptor descriptor{{-EAGAIN, 12, 0}};
  const auto attempt_write = [&](const char* data, std::size_t size) {
    return attempt_posix_write(descriptor, data, size);
  };
  EXPECT_EQ(write_fully("pinta-ala 6\n", attempt_write, EIO), 0);
  EXPECT_EQ(write_fully("piiri 10\n", attempt_write, EIO), EIO);
  EXPECT_EQ(descriptor.waits, 1);
  EXPECT_EQ(descriptor.call, 3U);
}

// Where the two codes differ, the other one is a refusal too.
TEST(PosixWrite, WaitsOnEitherCodeOfARefusal) {
  errno = 0;
  ScriptedDescriptor descriptor{{-EWOULDBLOCK, 9}};
  EXPECT_EQ(attempt_posix_write(descriptor, "piiri 10\n", 9).written, 9U);
  EXPECT_EQ(descriptor.waits, 1);
}

}  // namespace
}  // namespace rectangle
