#include "app/rectangle_main.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "app/report.hpp"
#include "cli/help.hpp"
#include "cli/option_table.hpp"
#include "cli/parse.hpp"

namespace rectangle {
namespace {

constexpr std::string_view kSideHelp = "s on sivu";

int write_usage(const cli::ParseOutcome& outcome, std::string_view program,
                const cli::OptionTable& table, OutputStream& err) {
  std::string text;
  if (outcome.status == cli::ParseStatus::bad_command_line) {
    text = outcome.diagnostic;
    text += '\n';
  }
  cli::append_help(text, program, table);
  err.write_text(text);
  return kExitUsage;
}

}  // namespace

void define_sides(cli::OptionTable& table, std::int64_t& s1, std::int64_t& s2) {
  table.define_int(&s2, "s2", 2, kSideHelp);
  table.define_int(&s1, "s1", 3, kSideHelp);
}

int rectangle_main(std::span<const char* const> argv, OutputStream& out, OutputStream& err) {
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
  // line is still attempted, and the first failure is the one reported.
  bool failed = false;
  std::string failure;
  const auto emit = [&](const ReportLine& line) {
    if (!out.write_line(line.bytes()) && !failed) {
      failed = true;
      failure = out.last_error();
    }
  };
  emit(ReportLine("pinta-ala", area(s1, s2)));
  emit(ReportLine("piiri", perimeter(s1, s2)));
  if (!failed) return kExitReport;
  err.write_text("write error: " + failure + "\n");
  return kExitWriteError;
}

}  // namespace rectangle
