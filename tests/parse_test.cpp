/*
 * Runs option parsing in process, from a list of words to the integers it sets, the outcome it
 * returns and the text formed from that outcome. A test builds a Sides, whose table is tied to its
 * two integers, passes words through parse_words, and checks the status before the cells or the
 * diagnostic. Tables of rows cover successful parses, help requests and errors. The help listing
 * tests parse nothing: they fill a table and examine the listing written from it. Each test makes
 * its own table, so no values carry over from one row to the next.
 */
#include "cli/parse.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/rectangle_main.hpp"
#include "cli/help.hpp"
#include "tests/support/help_listing.hpp"
#include "tests/support/row_name.hpp"
#include "tests/support/string_sink.hpp"

namespace rectangle::cli {
namespace {

// The command's own table: s2 defined before s1.
struct Sides {
  // Neither cell starts at its default of 3 or 2, so a test that finds those numbers knows that
  // defining the options wrote them.
  std::int64_t s1 = -1;
  std::int64_t s2 = -1;
  // parse is given the table alone and still changes s1 and s2, so the table refers to these very
  // members: a Sides must stay where it is while its table is in use.
  OptionTable table;
  Sides() { define_sides(table, s1, s2); }
};

// The diagnostic's line as the command writes it, without the line break.
std::string diagnostic_line(const ParseOutcome& outcome) {
  std::string text = testing_support::formed_text(
      [&](text::TextBuffer& out) { write_diagnostic(out, outcome.diagnostic); });
  // The empty check comes first because back() on an empty string is undefined.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::string help_text(std::string_view program, const OptionTable& table) {
  return testing_support::formed_text(
      [&](text::TextBuffer& out) { write_help(out, program, table); });
}

// The words are those after the command's name; no program name goes in front. The pointers borrow
// from words, which must therefore outlive the call. The tests pass their own parameter, which
// also outlives the returned outcome.
ParseOutcome parse_words(Sides& sides, const std::vector<std::string>& words) {
  std::vector<const char*> args;
  for (const std::string& word : words) args.push_back(word.c_str());
  return parse(sides.table, args);
}

TEST(OptionTable, DefiningWritesDefaultAtOnce) {
  Sides sides;
  EXPECT_EQ(sides.s1, 3);
  EXPECT_EQ(sides.s2, 2);
  EXPECT_EQ(sides.table.find("s1")->default_string(), "3");
  // Names match by exact case, and a name that is not defined gives a null pointer.
  EXPECT_EQ(sides.table.find("S1"), nullptr);
}

struct ValuesCase {
  std::vector<std::string> args;
  // Both cells are expected in every row: an option that the words do not set keeps its default, 3
  // for s1 and 2 for s2.
  std::int64_t s1;
  std::int64_t s2;
};

class ParseValues : public testing::TestWithParam<ValuesCase> {};

TEST_P(ParseValues, SetsCells) {
  Sides sides;
  const ParseOutcome outcome = parse_words(sides, GetParam().args);
  // A failed parse ends the test here, with its diagnostic printed, since the cells would then say
  // nothing useful.
  ASSERT_EQ(outcome.status, ParseStatus::values_set) << diagnostic_line(outcome);
  EXPECT_EQ(sides.s1, GetParam().s1);
  EXPECT_EQ(sides.s2, GetParam().s2);
}

// One dash or two, and "=" or a separate word, mean the same. The word after an option is its
// value even if it starts with a dash, so "-s1 -4" gives -4. A repeated option overwrites the
// earlier value: 1, then 9, then 8 leaves 8.
INSTANTIATE_TEST_SUITE_P(
    Spellings, ParseValues,
    testing_support::Rows(ValuesCase{{}, 3, 2}, ValuesCase{{"-s1", "7"}, 7, 2},
                          ValuesCase{{"-s1=7"}, 7, 2}, ValuesCase{{"--s1", "7"}, 7, 2},
                          ValuesCase{{"--s1=7"}, 7, 2}, ValuesCase{{"-s1", "4", "-s2", "5"}, 4, 5},
                          ValuesCase{{"-s1", "-4"}, -4, 2},
                          ValuesCase{{"-s1", "1", "-s1", "9", "--s1=8"}, 8, 2},
                          ValuesCase{{"-s1", "0x1F", "-s2", "017"}, 31, 15},
                          ValuesCase{{"-s2", "-0x8000000000000000"}, 3, INT64_MIN}),
    testing_support::ByMember<&ValuesCase::args>{});

// Where the parse stops; nothing after that point is looked at.
INSTANTIATE_TEST_SUITE_P(
    Stops, ParseValues,
    testing_support::Rows(ValuesCase{{"5", "6"}, 3, 2},
                          ValuesCase{{"-s1", "5", "x", "-s2", "9"}, 5, 2},
                          ValuesCase{{"", "-s1", "9"}, 3, 2}, ValuesCase{{"-", "-s1", "9"}, 3, 2},
                          ValuesCase{{"--", "-s1", "9"}, 3, 2},
                          ValuesCase{{"-s1", "4", "--", "-h"}, 4, 2}, ValuesCase{{"5", "-h"}, 3, 2},
                          ValuesCase{{"-s2", "1", "5", "-s1", "zz"}, 3, 1},
                          ValuesCase{{"\xe2\x80\x93s1", "9"}, 3, 2},   // en dash
                          ValuesCase{{"\xe2\x88\x92s1", "9"}, 3, 2},   // minus sign
                          ValuesCase{{"\xef\xbc\x8ds1", "9"}, 3, 2}),  // fullwidth hyphen-minus
    testing_support::ByMember<&ValuesCase::args>{});

class ParseHelp : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(ParseHelp, RequestsHelpWithoutDiagnostic) {
  Sides sides;
  const ParseOutcome outcome = parse_words(sides, GetParam());
  EXPECT_EQ(outcome.status, ParseStatus::help_requested);
}

// Help is recognised although Sides does not define it, and a value attached with "=" does not
// matter. It ends the parse at once: "-bogus" and "zz" would be errors, but they come after the
// "-h".
INSTANTIATE_TEST_SUITE_P(
    Spellings, ParseHelp,
    testing_support::Rows(std::vector<std::string>{"-h"}, std::vector<std::string>{"-help"},
                          std::vector<std::string>{"--h"}, std::vector<std::string>{"--help"},
                          std::vector<std::string>{"-h=1"}, std::vector<std::string>{"--help="},
                          std::vector<std::string>{"-s1", "4", "-h", "-bogus"},
                          std::vector<std::string>{"-h", "-s1", "zz"}),
    testing_support::ByValue{});

struct ErrorCase {
  std::vector<std::string> args;
  // Without the line break, which diagnostic_line removes.
  std::string diagnostic;
};

class ParseErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ParseErrors, GivesOneLineDiagnostic) {
  Sides sides;
  const ParseOutcome outcome = parse_words(sides, GetParam().args);
  // Not an ASSERT, so that a wrong status still lets the next line show the text that was formed.
  EXPECT_EQ(outcome.status, ParseStatus::bad_command_line);
  EXPECT_EQ(diagnostic_line(outcome), GetParam().diagnostic);
}

// After one or two dashes a name must follow that starts with neither a dash nor "=". A bare "-"
// or "--" is no error but a stop, as the ParseValues rows show. In the last row the good "-s1 1"
// does not keep "---" from being reported.
INSTANTIATE_TEST_SUITE_P(BadSyntax, ParseErrors,
                         testing_support::Rows(ErrorCase{{"---s1"}, "bad flag syntax: ---s1"},
                                               ErrorCase{{"-=3"}, "bad flag syntax: -=3"},
                                               ErrorCase{{"--=3"}, "bad flag syntax: --=3"},
                                               ErrorCase{{"----"}, "bad flag syntax: ----"},
                                               ErrorCase{{"-s1", "1", "---", "-s2"},
                                                         "bad flag syntax: ---"}),
                         testing_support::ByMember<&ErrorCase::args>{});

// The message gives the name with one dash however many were typed, and without the value:
// "--x=1=2" is cut at its first "=" and reported as "-x". A word such as "-5" in option position
// is a name, not a negative number, and "-s" is not taken as short for s1 or s2. Unlike a value, a
// name is not quoted, so the byte ff appears as it is.
INSTANTIATE_TEST_SUITE_P(
    NotDefined, ParseErrors,
    testing_support::Rows(ErrorCase{{"-S1", "4"}, "flag provided but not defined: -S1"},
                          ErrorCase{{"-x=1"}, "flag provided but not defined: -x"},
                          ErrorCase{{"--x=1=2"}, "flag provided but not defined: -x"},
                          ErrorCase{{"-5"}, "flag provided but not defined: -5"},
                          ErrorCase{{"-s3", "1"}, "flag provided but not defined: -s3"},
                          ErrorCase{{"-s"}, "flag provided but not defined: -s"},
                          ErrorCase{{"-help2"}, "flag provided but not defined: -help2"},
                          ErrorCase{{"-H"}, "flag provided but not defined: -H"},
                          ErrorCase{{"-s1 ", "1"}, "flag provided but not defined: -s1 "},
                          ErrorCase{{"-s1\xff"}, "flag provided but not defined: -s1\xff"}),
    testing_support::ByMember<&ErrorCase::args>{});

// Raised when the option is the last word and has no "=". An empty value, as in "-s1=", counts as
// given and fails later as an invalid value.
INSTANTIATE_TEST_SUITE_P(NeedsArgument, ParseErrors,
                         testing_support::Rows(ErrorCase{{"-s2"}, "flag needs an argument: -s2"},
                                               ErrorCase{{"-s1", "4", "--s2"},
                                                         "flag needs an argument: -s2"}),
                         testing_support::ByMember<&ErrorCase::args>{});

// The next word is taken unseen, so "-s1 -s2" tries "-s2" as a number, and "-s1=5=6" splits at the
// first "=", leaving "5=6". Quoting keeps the valid UTF-8 pair c3 a4 but escapes the tab, the
// quote and the lone ff. The first error ends the parse, so "-bogus" in the last row is not
// reported.
INSTANTIATE_TEST_SUITE_P(
    InvalidValue, ParseErrors,
    testing_support::Rows(
        ErrorCase{
            {"-s1", "-s2"},
            R"(invalid value "-s2" for flag -s1: parse_int64: parsing "-s2": invalid syntax)"},
        ErrorCase{{"-s1="},
                  R"(invalid value "" for flag -s1: parse_int64: parsing "": invalid syntax)"},
        ErrorCase{{"--s2", ""},
                  R"(invalid value "" for flag -s2: parse_int64: parsing "": invalid syntax)"},
        ErrorCase{
            {"-s1=5=6"},
            R"(invalid value "5=6" for flag -s1: parse_int64: parsing "5=6": invalid syntax)"},
        ErrorCase{{"-s1", "08"},
                  R"(invalid value "08" for flag -s1: parse_int64: parsing "08": invalid syntax)"},
        ErrorCase{{"-s1", "+"},
                  R"(invalid value "+" for flag -s1: parse_int64: parsing "+": invalid syntax)"},
        ErrorCase{{"-s1", "9223372036854775808"},
                  "invalid value \"9223372036854775808\" for flag -s1: parse_int64: parsing "
                  "\"9223372036854775808\": value out of range"},
        ErrorCase{{"--s2=99999999999999999999z"},
                  "invalid value \"99999999999999999999z\" for flag -s2: parse_int64: parsing "
                  "\"99999999999999999999z\": value out of range"},
        ErrorCase{{"-s1", "\xc3\xa4\t\"\xff"},
                  "invalid value \"\xc3\xa4\\t\\\"\\xff\" for flag -s1: parse_int64: parsing "
                  "\"\xc3\xa4\\t\\\"\\xff\": invalid syntax"},
        ErrorCase{{"-s1", "1", "-s2", "x", "-bogus"},
                  R"(invalid value "x" for flag -s2: parse_int64: parsing "x": invalid syntax)"}),
    testing_support::ByMember<&ErrorCase::args>{});

// Sides defines s2 first, so a listing in definition order would differ from a sorted one.
TEST(HelpListing, SortsByNameAndShowsDefaults) {
  Sides sides;
  EXPECT_EQ(help_text("./rectangle", sides.table), testing_support::help_listing("./rectangle"));
}

// Byte order puts B (42) before b (62) and both before c3, the first byte of the non-ASCII name.
// Comparing the bytes as signed numbers would move that name to the front. The definitions come in
// another order, so the sorting has work to do.
TEST(HelpListing, ShowsDefaultTakenAtDefinitionInByteOrder) {
  std::int64_t a = 0;
  std::int64_t b = 0;
  std::int64_t c = 0;
  OptionTable table;
  table.define_int(&a, "b", INT64_MIN, "lowest");
  table.define_int(&b, "\xc3\xa4", -1, "non-ASCII");
  table.define_int(&c, "B", 0, "upper");
  a = 5;  // a value set later does not change the listing
  EXPECT_EQ(help_text("", table),
            "Usage of :\n"
            "  -B int\n    \tupper (default 0)\n"
            "  -b int\n    \tlowest (default -9223372036854775808)\n"
            "  -\xc3\xa4 int\n    \tnon-ASCII (default -1)\n");
}

TEST(HelpListing, PutsANameBeforeTheLongerNamesItBegins) {
  // Both definition orders are tried, so a listing that merely kept the order of definition would
  // fail in one of them.
  for (const auto& names : {std::vector<std::string_view>{"s1", "s"}, {"s", "s1"}}) {
    SCOPED_TRACE(testing::PrintToString(names));
    std::int64_t a = 0;
    std::int64_t b = 0;
    OptionTable table;
    table.define_int(&a, names[0], 1, "first");
    table.define_int(&b, names[1], 2, "second");
    const std::string listing = help_text("", table);
    // The " int" after the name keeps the search for s from matching the line of s1.
    EXPECT_LT(listing.find("  -s int\n"), listing.find("  -s1 int\n")) << listing;
  }
}

}  // namespace
}  // namespace rectangle::cli
