// The program's edge on Windows. Arguments arrive as UTF-16 and are turned
// into UTF-8 once, here. Output goes to the raw handles, so no CR is ever
// added: bytes as they are to a file or a pipe, and through the console's
// wide-character interface when the handle is a console, so that non-ASCII
// text shows correctly there.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "app/rectangle_main.hpp"
#include "app/utf16.hpp"

namespace {

std::string describe(DWORD error) {
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text;
  if (length != 0 && message != nullptr) {
    text = rectangle::utf16_to_utf8({reinterpret_cast<const char16_t*>(message), length});
  }
  LocalFree(message);
  // System messages end in CR LF; the line break is ours to write.
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  if (text.empty()) text = "error " + std::to_string(error);
  return text;
}

class HandleStream final : public rectangle::OutputStream {
 public:
  explicit HandleStream(DWORD which) : handle_(GetStdHandle(which)) {
    DWORD mode = 0;
    console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE &&
               GetConsoleMode(handle_, &mode) != 0;
  }

  bool write_line(std::string_view bytes) override {
    DWORD written = 0;
    BOOL ok = FALSE;
    DWORD expected = 0;
    if (console_) {
      const std::u16string wide = rectangle::utf8_to_utf16(bytes);
      expected = static_cast<DWORD>(wide.size());
      ok = WriteConsoleW(handle_, wide.data(), expected, &written, nullptr);
    } else {
      expected = static_cast<DWORD>(bytes.size());
      ok = WriteFile(handle_, bytes.data(), expected, &written, nullptr);
    }
    if (!ok) {
      error_ = GetLastError();
      return false;
    }
    if (written != expected) {
      error_ = ERROR_WRITE_FAULT;  // cut short
      return false;
    }
    return true;
  }

  // A failure is ignored. Any text this command writes (at most a few
  // times a 32,767-character command line) goes in one call.
  void write_text(std::string_view bytes) override { write_line(bytes); }

  std::string last_error() const override { return describe(error_); }

 private:
  HANDLE handle_;
  bool console_ = false;
  DWORD error_ = 0;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> words;
  words.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    words.push_back(rectangle::utf16_to_utf8(reinterpret_cast<const char16_t*>(argv[i])));
  }
  std::vector<const char*> pointers;
  pointers.reserve(words.size());
  for (const std::string& word : words) pointers.push_back(word.c_str());

  HandleStream out(STD_OUTPUT_HANDLE);
  HandleStream err(STD_ERROR_HANDLE);
  return rectangle::rectangle_main(pointers, out, err);
}
