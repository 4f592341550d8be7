#pragma once

#include <cerrno>
#include <cstddef>

#include "platform/write_fully.hpp"

namespace rectangle {

// A descriptor that the parent made non-blocking (and shares with us, so its
// flags are not ours to change) refuses a write while it is full.
inline bool would_block(int error) noexcept {
  // POSIX lets the two codes differ; where they are one (Linux), the second
  // comparison can never be the one that holds.
  return error == EAGAIN || error == EWOULDBLOCK;  // GCOVR_EXCL_BR_LINE
}

// One write as write_fully counts it: `system_write(data, size)` is write(2)
// on the descriptor, tried again after a signal and, while the descriptor
// refuses, after `wait_until_writable()`. A count it returns, zero included,
// is its answer: errno is read only when it fails, since a call that
// succeeds leaves errno as an earlier refusal set it.
template <typename SystemWrite, typename Wait>
WriteAttempt write_once(SystemWrite&& system_write, Wait&& wait_until_writable, const char* data,
                        std::size_t size) {
  for (;;) {
    const auto written = system_write(data, size);
    if (written >= 0) return WriteAttempt{static_cast<std::size_t>(written), 0};
    const int error = errno;
    if (error == EINTR) continue;
    if (!would_block(error)) return WriteAttempt{0, error};
    wait_until_writable();
  }
}

}  // namespace rectangle
