#include "app/rectangle_main.hpp"

#include <cstdint>
#include <string_view>

#include "app/report.hpp"
#include "cli/diagnostics.hpp"
#include "cli/help.hpp"
#include "cli/option_table.hpp"
#include "cli/parse.hpp"
#include "text/text_buffer.hpp"

namespace rectangle {
namespace {

constexpr std::string_view kSideHelp = "s on sivu";

int write_usage(const cli::ParseOutcome& outcome, std::string_view program,
                const cli::OptionTable& table, OutputStream& err) noexcept {
  text::TextBuffer text(err);
  if (outcome.status == cli::ParseStatus::bad_command_line) {
    cli::write_diagnostic(text, outcome.diagnostic);
  }
  cli::write_help(text, program, table);
  text.flush();
  return kExitUsage;
}

// The one line that says why the report could not be written.
void write_failure(std::string_view reason, OutputStream& err) noexcept {
  text::TextBuffer text(err);
  text.put("write error: ");
  text.put(reason);
  text.put('\n');
  text.flush();
}

}  // namespace

void define_sides(cli::OptionTable& table, std::int64_t& s1, std::int64_t& s2) noexcept {
  // In the order the command has always defined them, s2 first. Nothing
  // shows that order: the table keeps its options by name, and the parse looks
  // an option up by its whole name.
  table.define_int(&s2, "s2", 2, kSideHelp);
  table.define_int(&s1, "s1", 3, kSideHelp);
}

int rectangle_main(std::span<const char* const> argv, OutputStream& out,
                   OutputStream& err) noexcept {
  const std::string_view program = argv.empty() ? std::string_view{} : argv[0];
  const auto args = argv.empty() ? argv : argv.subspan(1);

  std::int64_t s2 = 0;
  std::int64_t s1 = 0;
  cli::OptionTable table;
  define_sides(table, s1, s2);

  const cli::ParseOutcome outcome = cli::parse(table, args);
  if (outcome.status != cli::ParseStatus::values_set) {
    return write_usage(outcome, program, table, err);
  }

  // Each line goes out as soon as it is formed; after a failure the next
  // line is still attempted, and only the first failure is reported.
  bool failed = false;
  const auto emit = [&](const ReportLine& line) noexcept {
    if (out.write(line.bytes()) || failed) return;
    failed = true;
    write_failure(out.last_error(), err);
  };
  emit(ReportLine("pinta-ala", area(s1, s2)));
  emit(ReportLine("piiri", perimeter(s1, s2)));
  return failed ? kExitWriteError : kExitReport;
}

}  // namespace rectangle
