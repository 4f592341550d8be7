// Turns arbitrary bytes into an argument vector (split at NUL bytes, the
// first word being the invocation name) and checks what must hold for every
// command line: the parse, the integer conversion and the quoted form.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/rectangle_main.hpp"
#include "app/report.hpp"
#include "cli/help.hpp"
#include "cli/parse.hpp"
#include "cli/parse_int64.hpp"
#include "tests/support/decimal_strings.hpp"
#include "tests/support/fixed_stream.hpp"
#include "tests/support/string_sink.hpp"
#include "text/decimal.hpp"
#include "text/quote.hpp"
#include "text/utf8.hpp"

// With AddressSanitizer, every allocation of the process can be watched.
#if defined(__SANITIZE_ADDRESS__)
#define RECTANGLE_WATCH_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RECTANGLE_WATCH_ALLOCATIONS 1
#endif
#endif

#ifdef RECTANGLE_WATCH_ALLOCATIONS
// Declared by hand, with C linkage, so nothing checks this signature against the sanitizer
// runtime's; the two must agree. A result of zero means the hooks were not installed.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

using namespace rectangle;

// Aborting is what makes the fuzzer record the input as a failure. The detail is a view that need
// not end in NUL, hence the explicit precision; printing still stops at a NUL inside it.
[[noreturn]] void fail(const char* what, std::string_view detail = {}) {
  (void)std::fprintf(stderr, "invariant broken: %s [%.*s]\n", what, static_cast<int>(detail.size()),
                     detail.data());
  std::abort();
}

// Unlike assert, this stays active when NDEBUG is defined.
void check(bool holds, const char* what, std::string_view detail = {}) {
  if (!holds) fail(what, detail);
}

// Counts the allocations made by the thread that arms it while it is armed.
// The hook sees every thread's, and libFuzzer's own threads (and the C
// library starting them) allocate at any moment.
struct AllocationWatch {
  // Both are per thread, so the hook running on another thread sees its own disarmed flag and
  // leaves this thread's count alone.
  static inline thread_local bool armed = false;
  static inline thread_local std::size_t count = 0;
  static void on_malloc(const volatile void* /*pointer*/, std::size_t /*size*/) {
    if (armed) ++count;
  }
  // The installer takes a pair of hooks; only allocations matter here.
  static void on_free(const volatile void* /*pointer*/) {}
};

// Upper-case digits fail on purpose: the quoted form must use one spelling for each escape.
unsigned hex_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  fail("escape digit is not lower-case hex");
}

// Reads the quoted form back into the bytes it stands for.
std::string unquote(std::string_view quoted) {
  // The size test keeps a lone quote character from passing as both the opening and the closing
  // one.
  check(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"', "not in quotes",
        quoted);
  std::string bytes;
  const std::string_view body = quoted.substr(1, quoted.size() - 2);
  for (std::size_t i = 0; i < body.size();) {
    if (body[i] == '"') fail("unescaped quote", quoted);
    if (body[i] != '\\') {
      bytes += body[i++];
      continue;
    }
    check(i + 1 < body.size(), "lone backslash", quoted);
    const char kind = body[i + 1];
    const std::string_view simple = "abtnvfr";
    if (const std::size_t k = simple.find(kind); k != std::string_view::npos) {
      // The letters stand in the order of their codes, 0x07 to 0x0D, so the index gives the byte:
      // "n" is at index 3 and yields 0x0A.
      bytes += static_cast<char>(0x07 + k);
      i += 2;
    } else if (kind == '\\' || kind == '"') {
      bytes += kind;
      i += 2;
    } else {
      // Any other letter gives zero digits, which the next check rejects. That check also keeps
      // the digit loop inside the body: "\x4" has size 3 but needs 4.
      const std::size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
      check(digits != 0 && i + 2 + digits <= body.size(), "unknown escape", quoted);
      char32_t value = 0;
      for (std::size_t d = 0; d < digits; ++d) value = value * 16 + hex_value(body[i + 2 + d]);
      if (kind == 'x') {
        bytes += static_cast<char>(value);
      } else {
        check(value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF), "escape is no character",
              quoted);
        check(!text::is_printable(value), "printable character escaped", quoted);
        char encoded[text::kMaxUtf8Length];
        bytes.append(encoded, text::encode_utf8(value, encoded));
      }
      i += 2 + digits;
    }
  }
  return bytes;
}

void check_quoted(std::string_view text) {
  const std::string quoted =
      testing_support::formed_text([&](text::TextBuffer& out) { text::write_quoted(out, text); });
  for (std::size_t i = 0; i < quoted.size();) {
    const text::Utf8Sequence sequence = text::decode_utf8(quoted, i);
    // A length of zero would also keep the loop from advancing, so this must come before the step.
    check(sequence.length != 0, "quoted form is not UTF-8", quoted);
    const char32_t c = sequence.code_point;
    // Rejects the control ranges 0x00 to 0x1F and 0x80 to 0x9F, and 0x7F between them.
    check(c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0), "raw control character", quoted);
    i += sequence.length;
  }
  check(unquote(quoted) == text, "quoted form does not read back", quoted);
}

void check_integer(std::string_view text) {
  const cli::IntResult result = cli::parse_int64(text);
  // Rejected text has no value to print back.
  if (result.error != cli::IntError::none) return;
  char decimal[text::kMaxDecimalSize];
  const std::size_t size = text::format_decimal(decimal, result.value);
  // The input may be hex or octal, but the second text is decimal: "0x10" gives 16, prints as "16"
  // and must read back as 16.
  const cli::IntResult again = cli::parse_int64(std::string_view(decimal, size));
  check(again.error == cli::IntError::none && again.value == result.value,
        "accepted integer does not print back", text);
}

// The report's lines for two sides taken from the input's first sixteen
// bytes, against the same numbers worked out digit by digit.
void check_exact_report(std::string_view bytes) {
  if (bytes.size() < 16) return;
  std::uint64_t bits[2] = {0, 0};
  for (std::size_t i = 0; i < 16; ++i) {
    // The first eight bytes form one side and the next eight the other, most significant byte
    // first. Eight 0xFF bytes become -1 once converted to signed, so the whole 64-bit range can be
    // reached.
    bits[i / 8] = (bits[i / 8] << 8U) | static_cast<unsigned char>(bytes[i]);
  }
  const auto s1 = static_cast<std::int64_t>(bits[0]);
  const auto s2 = static_cast<std::int64_t>(bits[1]);
  const std::string area_line(ReportLine("pinta-ala", area(s1, s2)).bytes());
  const std::string perimeter_line(ReportLine("piiri", perimeter(s1, s2)).bytes());
  check(area_line == "pinta-ala " + testing_support::expected_area(s1, s2) + "\n", "inexact area",
        area_line);
  check(perimeter_line == "piiri " + testing_support::expected_perimeter(s1, s2) + "\n",
        "inexact perimeter", perimeter_line);
}

// These must match the openings that write_diagnostic produces. The last one includes the quote
// that begins the quoted value.
constexpr std::string_view kPrefixes[] = {"bad flag syntax: ", "flag provided but not defined: -",
                                          "flag needs an argument: -", "invalid value \""};

void check_command(const std::vector<std::string>& words) {
  std::vector<const char*> argv;
  // The pointers borrow from the words, which must stay unchanged while argv is in use.
  argv.reserve(words.size());
  // cppcheck-suppress useStlAlgorithm
  for (const std::string& word : words) argv.push_back(word.c_str());
  const std::span<const char* const> args = std::span(argv).subspan(argv.empty() ? 0 : 1);

  std::int64_t s1 = 0;
  std::int64_t s2 = 0;
  cli::OptionTable table;
  define_sides(table, s1, s2);
  // This separate parse predicts the outcome; rectangle_main below parses the same arguments again
  // into its own table and cells.
  const cli::ParseOutcome outcome = cli::parse(table, args);
  const bool bad = outcome.status == cli::ParseStatus::bad_command_line;
  check(outcome.status == cli::ParseStatus::values_set ||
            outcome.status == cli::ParseStatus::help_requested || bad,
        "no single outcome");
  const std::string diagnostic = bad ? testing_support::formed_text([&](text::TextBuffer& out) {
    cli::write_diagnostic(out, outcome.diagnostic);
  })
                                     : std::string();

  if (bad) {
    check(diagnostic.ends_with('\n'), "diagnostic without its line break", diagnostic);
    // The final line break is dropped so that a later search finds only breaks inside the message.
    const std::string_view line(diagnostic.data(), diagnostic.size() - 1);
    bool known = false;
    for (const std::string_view prefix : kPrefixes) {
      known = known || line.starts_with(prefix);
    }
    check(known, "unknown diagnostic", line);
    // The diagnostic is one line, unless the user's own text brought a line
    // break into a message that shows it unchanged.
    bool user_line_break = false;
    for (const std::string& word : words) {
      user_line_break = user_line_break || word.find('\n') != std::string::npos;
    }
    // An invalid value is shown quoted, with line breaks escaped, so that message must be one line
    // whatever the user typed. Syntax errors and undefined names are echoed raw.
    if (!user_line_break || line.starts_with("invalid value")) {
      check(line.find('\n') == std::string_view::npos, "diagnostic is not one line", line);
    }
  }

  static testing_support::FixedStream out;
  static testing_support::FixedStream err;
  // The streams outlive each call, so text from the previous input must be cleared first.
  out.reset();
  err.reset();
  AllocationWatch::count = 0;
  // Armed only around the command itself, because the strings and vectors of this harness allocate
  // too.
  AllocationWatch::armed = true;
  const int status = rectangle_main(argv, out, err);
  AllocationWatch::armed = false;
  check(AllocationWatch::count == 0, "the command allocated memory");
  // A truncated stream holds only part of the output, and the exact comparisons below would fail
  // for no fault of the command.
  if (out.truncated() || err.truncated()) return;  // too long to compare here

  // The table has been through a parse, but the listing shows the default text stored at
  // definition, so changed cells do not affect it.
  const std::string help = testing_support::formed_text(
      [&](text::TextBuffer& text) { cli::write_help(text, argv.empty() ? "" : argv[0], table); });
  if (outcome.status == cli::ParseStatus::values_set) {
    check(status == kExitReport && err.text().empty(), "report run failed");
    check(out.text().starts_with("pinta-ala ") && out.text().ends_with("\n"), "report malformed",
          out.text());
  } else {
    check(status == kExitUsage && out.text().empty(), "usage run wrote a report", out.text());
    // When help was requested the diagnostic is empty, and stderr must hold the listing alone.
    check(err.text() == diagnostic + help, "stderr is not diagnostic and help", err.text());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#ifdef RECTANGLE_WATCH_ALLOCATIONS
  // Static, so the hooks are installed once for the process and not again for each input.
  static const bool watching = __sanitizer_install_malloc_and_free_hooks(
                                   AllocationWatch::on_malloc, AllocationWatch::on_free) != 0;
  check(watching, "allocation hooks not installed");
#endif
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  // The bound includes the size itself, so empty input gives one empty word and a trailing NUL
  // gives an empty last word: "a" followed by NUL becomes "a" and "".
  for (std::size_t begin = 0; begin <= bytes.size();) {
    std::size_t end = bytes.find('\0', begin);
    if (end == std::string_view::npos) end = bytes.size();
    words.emplace_back(bytes.substr(begin, end - begin));
    begin = end + 1;
  }
  check_command(words);
  for (const std::string& word : words) {
    check_quoted(word);
    check_integer(word);
  }
  // The whole input is checked as well, since it can contain NUL bytes, which no single word does.
  check_quoted(bytes);
  check_integer(bytes);
  check_exact_report(bytes);
  return 0;
}
