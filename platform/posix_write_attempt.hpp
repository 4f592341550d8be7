#pragma once

#include <cerrno>
#include <cstddef>

#include "platform/write_fully.hpp"

namespace rectangle {

// One write attempt of write_fully's on a POSIX descriptor:
// `descriptor.system_write(data, size)` is write(2), made again after a
// signal and, while the descriptor refuses, after
// `descriptor.wait_until_writable()` (a parent that made it non-blocking
// shares it with us, so its flags are not ours to change). A count it
// returns, zero included, is the attempt's answer: errno is read only when
// it fails, since a call that succeeds leaves errno as a refusal set it.
template <typename Descriptor>
WriteAttempt attempt_posix_write(Descriptor& descriptor, const char* data,
                                 std::size_t size) noexcept {
  for (;;) {
    const auto written = descriptor.system_write(data, size);
    if (written >= 0) return WriteAttempt{static_cast<std::size_t>(written), 0};
    const int error = errno;
    if (error == EINTR) continue;
    // POSIX lets the two codes differ; where they are one (Linux), the
    // second comparison can never be the one that holds.
    const bool refused = error == EAGAIN || error == EWOULDBLOCK;  // GCOVR_EXCL_BR_LINE
    if (!refused) return WriteAttempt{0, error};
    descriptor.wait_until_writable();
  }
}

}  // namespace rectangle
