#pragma once

#include <cstddef>
#include <string_view>

namespace rectangle {

// What one write call of the system did: how many bytes it took, or the
// system's error code when it failed.
struct WriteAttempt {
  std::size_t written = 0;
  int error = 0;  // 0: no error
};

// Writes all of `bytes` with `attempt_write(data, size) -> WriteAttempt`:
// one attempt in the normal case, more when the system cuts a write short. Returns
// 0 when everything was written, else the error of the write that failed;
// a write that takes nothing from a non-empty buffer fails with
// `stalled_error` rather than looping for ever.
template <typename AttemptWrite>
int write_fully(std::string_view bytes, AttemptWrite&& attempt_write, int stalled_error) noexcept {
  while (!bytes.empty()) {
    const WriteAttempt attempt = attempt_write(bytes.data(), bytes.size());
    if (attempt.error != 0) return attempt.error;
    if (attempt.written == 0) return stalled_error;
    bytes.remove_prefix(attempt.written < bytes.size() ? attempt.written : bytes.size());
  }
  return 0;
}

}  // namespace rectangle
