// The program's edge on Windows. Arguments arrive as UTF-16 and are turned
// into UTF-8 once, here. Output goes to the raw handles, so no CR is ever
// added: bytes as they are to a file or a pipe, and through the console's
// wide-character interface when the handle is a console, so that non-ASCII
// text shows correctly there. Nothing here allocates: all room is fixed.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "app/rectangle_main.hpp"
#include "platform/write_fully.hpp"
#include "text/decimal.hpp"
#include "text/utf16.hpp"

namespace {

// A command line holds at most 32,767 UTF-16 units, the invocation name
// included, and every argument takes at least one of them.
constexpr std::size_t kMaxCommandLine = 32'768;
constexpr std::size_t kMaxArgumentBytes =
    rectangle::text::kUtf8BytesPerUtf16Unit * kMaxCommandLine + kMaxCommandLine;  // NULs

// The arguments in UTF-8: too large for the stack, and needed all run long.
std::array<char, kMaxArgumentBytes> g_argument_bytes;
std::array<const char*, kMaxCommandLine> g_arguments;

// The system's own message for `error`, in the system's language, in UTF-8,
// without the line break it ends in.
std::string_view describe(DWORD error, std::span<char> out) noexcept {
  std::array<wchar_t, 512> message{};
  DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                     message.data(), static_cast<DWORD>(message.size()), nullptr);
  while (length > 0 && (message[length - 1] == L'\r' || message[length - 1] == L'\n' ||
                        message[length - 1] == L' ')) {
    --length;
  }
  if (length == 0) {
    // No message for it: the number, as "error 123".
    constexpr std::string_view kPrefix = "error ";
    std::copy(kPrefix.begin(), kPrefix.end(), out.data());
    return {out.data(), kPrefix.size() + rectangle::text::format_decimal(
                                             out.data() + kPrefix.size(), std::int64_t{error})};
  }
  const std::u16string_view wide(reinterpret_cast<const char16_t*>(message.data()), length);
  return {out.data(), rectangle::text::utf16_to_utf8(wide, out.data())};
}

class HandleStream final : public rectangle::OutputStream {
 public:
  explicit HandleStream(DWORD which) : handle_(GetStdHandle(which)) {
    DWORD mode = 0;
    console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE &&
               GetConsoleMode(handle_, &mode) != 0;
  }

  bool write(std::string_view bytes) noexcept override {
    error_ = console_ ? write_console(bytes) : write_file(bytes);
    return error_ == 0;
  }

  std::string_view last_error() const noexcept override { return describe(error_, error_text_); }

 private:
  DWORD write_file(std::string_view bytes) noexcept {
    const auto attempt_write = [this](const char* data, std::size_t size) noexcept {
      constexpr std::size_t kMostPerCall = 1U << 30U;
      DWORD written = 0;
      const auto request = static_cast<DWORD>(size < kMostPerCall ? size : kMostPerCall);
      if (WriteFile(handle_, data, request, &written, nullptr) == 0) {
        return rectangle::WriteAttempt{0, static_cast<int>(GetLastError())};
      }
      return rectangle::WriteAttempt{written, 0};
    };
    return static_cast<DWORD>(rectangle::write_fully(bytes, attempt_write, ERROR_WRITE_FAULT));
  }

  DWORD write_console(std::string_view bytes) noexcept {
    std::array<char16_t, 1024> wide{};
    while (!bytes.empty()) {
      const rectangle::text::Utf16Chunk chunk = rectangle::text::utf8_to_utf16(bytes, wide);
      bytes.remove_prefix(chunk.consumed);
      DWORD written = 0;
      const auto units = static_cast<DWORD>(chunk.produced);
      if (WriteConsoleW(handle_, wide.data(), units, &written, nullptr) == 0) {
        return GetLastError();
      }
      if (written != units) return ERROR_WRITE_FAULT;
    }
    return 0;
  }

  HANDLE handle_;
  bool console_ = false;
  DWORD error_ = 0;
  // Room for the description of the last error: 512 UTF-16 units at most.
  mutable std::array<char, rectangle::text::kUtf8BytesPerUtf16Unit * 512> error_text_{};
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::size_t count = 0;
  std::size_t used = 0;
  for (int i = 0; i < argc; ++i) {
    const std::u16string_view word(reinterpret_cast<const char16_t*>(argv[i]));
    const std::size_t room = rectangle::text::kUtf8BytesPerUtf16Unit * word.size() + 1;
    // Windows never passes more than the arrays hold; should it, the
    // arguments that do not fit are left out rather than overrun.
    if (count == g_arguments.size() || g_argument_bytes.size() - used < room) break;
    char* const text = g_argument_bytes.data() + used;
    const std::size_t size = rectangle::text::utf16_to_utf8(word, text);
    text[size] = '\0';
    used += size + 1;
    g_arguments[count++] = text;
  }

  HandleStream out(STD_OUTPUT_HANDLE);
  HandleStream err(STD_ERROR_HANDLE);
  return rectangle::rectangle_main(std::span(g_arguments.data(), count), out, err);
}
