/*
 * Runs a program as a child on Windows and collects its output and exit code. run_program joins
 * the arguments into one quoted UTF-16 command line, hands the child inheritable handles for
 * standard output and error, waits for it to end, and reads the temporary files back. Output is
 * captured in files rather than pipes, so waiting before reading cannot leave the child stuck on a
 * full buffer.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <stdexcept>
#include <string>

#include "tests/support/process.hpp"

namespace rectangle::testing_support {
namespace {

// UTF-8 to UTF-16 for the test's own strings. Unlike the command's converter,
// a surrogate written in UTF-8 form (ED A0 80) becomes that lone surrogate,
// so a test can hand the command an unpaired one.
std::wstring widen(const std::string& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size();) {
    // Takes the low six bits of a following byte without checking that it is a continuation byte.
    // For ED A0 80 the sum is D000 + 800 + 0, the lone surrogate D800.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]) & 0x3FU; };
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t c = lead;
    std::size_t length = 1;
    if (lead >= 0xF0 && i + 3 < text.size()) {
      c = ((lead & 0x07U) << 18) | (byte(i + 1) << 12) | (byte(i + 2) << 6) | byte(i + 3);
      length = 4;
    } else if (lead >= 0xE0 && i + 2 < text.size()) {
      c = ((lead & 0x0FU) << 12) | (byte(i + 1) << 6) | byte(i + 2);
      length = 3;
    } else if (lead >= 0xC0 && i + 1 < text.size()) {
      c = ((lead & 0x1FU) << 6) | byte(i + 1);
      length = 2;
    }
    // wchar_t is 16 bits here, so a character above FFFF takes two units: F0 9F 98 80 is 1F600,
    // written as D83D DE00.
    if (c >= 0x10000) {
      out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<wchar_t>(c);
    }
    i += length;
  }
  return out;
}

// Quotes one argument so that the child's command-line parser gives it back
// unchanged: backslashes are literal unless they precede a quote.
void append_argument(std::wstring& line, const std::wstring& argument) {
  if (!line.empty()) line += L' ';
  // An empty argument must take the quoted path, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and one more escapes the quote, so one backslash and
    // a quote become three backslashes and a quote. Before any other character they are copied as
    // counted.
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  // Backslashes at the end are doubled, or the last would escape the closing quote.
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

// Under Wine the build's paths are Unix paths; drive Z: is the Unix root.
std::wstring program_path(const std::string& program) {
  // For example, /b/r.exe becomes Z:\b\r.exe; a path that does not start with a slash is only
  // widened.
  std::wstring path = widen(program);
  if (!path.empty() && path[0] == L'/') {
    for (wchar_t& c : path) {
      if (c == L'/') c = L'\\';
    }
    path = L"Z:" + path;
  }
  return path;
}

// GetTempFileNameW creates the file to reserve its name, so CREATE_ALWAYS opens it again, empty.
// The handle is inheritable so that the child can write through it, and the file goes when its
// last handle is closed.
HANDLE temporary_file() {
  wchar_t directory[MAX_PATH];
  wchar_t name[MAX_PATH];
  if (GetTempPathW(MAX_PATH, directory) == 0 || GetTempFileNameW(directory, L"rct", 0, name) == 0) {
    throw std::runtime_error("temporary file name");
  }
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE file =
      CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                  CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("temporary file");
  return file;
}

// Takes over the handle. The child wrote through the same file object and moved its pointer, hence
// the rewind; closing the handle then lets the file be deleted.
std::string read_all(HANDLE file) {
  std::string text;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return text;
}

}  // namespace

// Windows runs its programs itself: the test programs run under Wine, and
// the command with them.
void run_programs_under(std::vector<std::string> emulator) {
  if (!emulator.empty()) throw std::runtime_error("no emulator runs a program on Windows");
}
bool runs_under_emulator() { return false; }

std::vector<StdoutTarget> failing_stdout_targets() {
  return {StdoutTarget::closed, StdoutTarget::broken_pipe};
}

std::string write_failure_text(StdoutTarget target) {
  // ERROR_NO_DATA is the error for writing to a pipe whose other end is closed.
  const DWORD error = target == StdoutTarget::closed        ? ERROR_INVALID_HANDLE
                      : target == StdoutTarget::broken_pipe ? ERROR_NO_DATA
                                                            : ERROR_SUCCESS;
  // The system's message in its own language, through the wide API, then
  // in UTF-8: the command shows it the same way.
  wchar_t* message = nullptr;
  // With ALLOCATE_BUFFER the function stores a pointer to memory of its own in `message`, hence
  // the cast; LocalFree releases it, and accepts the null left by a failure.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text;
  if (length != 0) {
    // The first call only measures. The length is passed explicitly, so no terminating null is
    // counted or copied into `text`.
    const int size = WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), nullptr, 0,
                                         nullptr, nullptr);
    text.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), text.data(), size, nullptr,
                        nullptr);
  }
  LocalFree(message);
  // System messages end in a line break, which the expected text must not have.
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

RunResult run_program(const std::string& program, const std::vector<std::string>& argv,
                      const ChildSetup& setup) {
  const StdoutTarget target = setup.target;
  // Refused before any handle is opened; the empty case in the switch below is therefore never
  // reached.
  if (target == StdoutTarget::full_device) throw std::runtime_error("no full device here");
  std::wstring line;
  for (const std::string& word : argv) append_argument(line, widen(word));

  HANDLE out = temporary_file();
  HANDLE err = temporary_file();
  HANDLE pipe_write = nullptr;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdError = err;
  switch (target) {
    case StdoutTarget::file:
      startup.hStdOutput = out;
      break;
    case StdoutTarget::closed:
      startup.hStdOutput = nullptr;
      break;
    case StdoutTarget::broken_pipe: {
      HANDLE pipe_read = nullptr;
      SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
      if (!CreatePipe(&pipe_read, &pipe_write, &inherit, 0)) throw std::runtime_error("pipe");
      // With the reader closed before the child starts, its first write already fails.
      CloseHandle(pipe_read);
      startup.hStdOutput = pipe_write;
      break;
    }
    case StdoutTarget::full_device:
      break;
  }

  PROCESS_INFORMATION process{};
  const std::wstring path = program_path(program);
  // The program's path is passed apart from the command line, so argv[0] may be any text.
  // CreateProcessW may write to the command line, which is why it gets the mutable buffer.
  const BOOL created = CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  // Closed before the result is looked at, so the handle is released on failure too.
  if (pipe_write != nullptr) CloseHandle(pipe_write);
  if (!created) throw std::runtime_error("CreateProcessW");
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  RunResult result;
  result.out = read_all(out);
  result.err = read_all(err);
  // Codes above 7FFFFFFF come out negative: C0000005 becomes -1073741819. `signal` keeps its 0
  // here.
  result.exit_status = static_cast<int>(code);
  return result;
}

}  // namespace rectangle::testing_support
