/*
 * Turns a parse failure into one line of text in the caller's buffer, which the caller then
 * flushes.
 */
#include "cli/diagnostics.hpp"

#include "text/quote.hpp"

namespace rectangle::cli {

void write_diagnostic(text::TextBuffer& out, const Diagnostic& diagnostic) noexcept {
  switch (diagnostic.kind) {  // GCOVR_EXCL_BR_LINE: the way past every case, which no kind takes
    case DiagnosticKind::bad_flag_syntax:
      out.put("bad flag syntax: ");
      // The subject is the whole argument with its own dashes, such as "--=x", so none is added.
      out.put(diagnostic.subject);
      break;
    case DiagnosticKind::flag_not_defined:
      out.put("flag provided but not defined: -");
      out.put(diagnostic.subject);
      break;
    case DiagnosticKind::flag_needs_argument:
      out.put("flag needs an argument: -");
      out.put(diagnostic.subject);
      break;
    case DiagnosticKind::invalid_value:
      out.put("invalid value ");
      // The value is quoted here and again in the reason: invalid value "abc" for flag -s1:
      // parse_int64: parsing "abc": invalid syntax.
      text::write_quoted(out, diagnostic.value);
      out.put(" for flag -");
      out.put(diagnostic.subject);
      out.put(": ");
      write_int_error(out, diagnostic.value, diagnostic.reason);
      break;
  }
  out.put('\n');
}

}  // namespace rectangle::cli
