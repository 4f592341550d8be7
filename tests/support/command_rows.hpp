#pragma once

// The rows of command lines that pin the command's values: what it prints
// for each kind of value, each boundary of the integer syntax, and the
// errors of each. Written once, they run as unit rows (the main routine in
// the test program, tests/command_rows_test.cpp) wherever the unit tests
// run, and as end-to-end rows against the command on musl, whose unit tests
// run in another build.
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/help_listing.hpp"
#include "tests/support/row_name.hpp"

namespace rectangle::testing_support {

inline std::string report(const std::string& area, const std::string& perimeter) {
  return "pinta-ala " + area + "\npiiri " + perimeter + "\n";
}

inline std::string usage_error(const std::string& diagnostic) {
  return diagnostic + "\n" + help_listing();
}

inline std::string bad_value(const std::string& quoted, const std::string& name,
                             const std::string& reason) {
  return usage_error("invalid value " + quoted + " for flag -" + name + ": parse_int64: parsing " +
                     quoted + ": " + reason);
}

// A row of a table of command lines: its name, the arguments after the
// invocation name, and the whole of what the command must do.
struct CommandCase {
  std::string name;
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status;
};

// A failing row is shown by its name, not its bytes.
inline void PrintTo(const CommandCase& row, std::ostream* out) { *out << row.name; }

// One row for each kind of value and of error.
inline std::vector<CommandCase> value_rows() {
  return {
      CommandCase{"Zero", {"-s1", "0"}, report("0", "4"), "", 0},
      CommandCase{"Largest",
                  {"-s1", "0x7fffffffffffffff", "-s2", "2"},
                  report("18446744073709551614", "18446744073709551618"),
                  "",
                  0},
      CommandCase{"SmallestTimesMinusOne",
                  {"-s1", "-9223372036854775808", "-s2", "-1"},
                  report("9223372036854775808", "-18446744073709551618"),
                  "",
                  0},
      CommandCase{"TwoToThe62TimesTwo",
                  {"-s1", "4611686018427387904", "-s2", "2"},
                  report("9223372036854775808", "9223372036854775812"),
                  "",
                  0},
      // Products with one non-zero 32-bit limb left after the first
      // division by 10^9.
      CommandCase{"OneLimbLeftNegative",
                  {"-s1", "-9223372036854775808", "-s2", "8589934592000000000"},
                  report("-79228162514264337593543950336000000000", "-1266874889709551616"),
                  "",
                  0},
      CommandCase{"OneLimbLeftPositive",
                  {"-s1", "4611686018427387904", "-s2", "4000000000"},
                  report("18446744073709551616000000000", "9223372044854775808"),
                  "",
                  0},
      CommandCase{"OneLimbLeftSmall",
                  {"-s1", "2199023255552", "-s2", "9765625"},
                  report("21474836480000000000", "4398066042354"),
                  "",
                  0},
      CommandCase{"FirstWordNotAnOption", {"5", "-h"}, report("6", "10"), "", 0},
      CommandCase{"NonAsciiDashStops", {"\xe2\x80\x94s1", "zz"}, report("6", "10"), "", 0},
      CommandCase{"HelpSingleDashLong", {"-help"}, "", help_listing(), 2},
      CommandCase{"HelpDoubleDashShort", {"--h"}, "", help_listing(), 2},
      CommandCase{"HelpWithValue", {"-h=1"}, "", help_listing(), 2},
      CommandCase{"EqualsWithoutName", {"-=3"}, "", usage_error("bad flag syntax: -=3"), 2},
      CommandCase{
          "CaseMatters", {"-S1", "4"}, "", usage_error("flag provided but not defined: -S1"), 2},
      CommandCase{"NegativeNumberAsOption",
                  {"-5"},
                  "",
                  usage_error("flag provided but not defined: -5"),
                  2},
      CommandCase{"NeedsArgumentAfterOthers",
                  {"--s1", "1", "-s2"},
                  "",
                  usage_error("flag needs an argument: -s2"),
                  2},
      CommandCase{
          "OptionAsValue", {"-s1", "-s2"}, "", bad_value("\"-s2\"", "s1", "invalid syntax"), 2},
      CommandCase{"EmptyValue", {"-s1="}, "", bad_value("\"\"", "s1", "invalid syntax"), 2},
      CommandCase{"BadOctal", {"-s1", "08"}, "", bad_value("\"08\"", "s1", "invalid syntax"), 2},
      CommandCase{
          "HexWithoutDigits", {"-s1", "0x"}, "", bad_value("\"0x\"", "s1", "invalid syntax"), 2},
      CommandCase{
          "Underscore", {"-s1", "1_000"}, "", bad_value("\"1_000\"", "s1", "invalid syntax"), 2},
      CommandCase{"LoneMinus", {"-s1", "-"}, "", bad_value("\"-\"", "s1", "invalid syntax"), 2},
      CommandCase{"TwoSigns", {"-s1", "+-5"}, "", bad_value("\"+-5\"", "s1", "invalid syntax"), 2},
      CommandCase{"RangeBeforeSyntax",
                  {"-s1", "99999999999999999999a"},
                  "",
                  bad_value("\"99999999999999999999a\"", "s1", "value out of range"),
                  2},
      CommandCase{"Cjk",
                  {"-s1", "\xe6\x97\xa5\xe6\x9c\xac"},
                  "",
                  bad_value("\"\xe6\x97\xa5\xe6\x9c\xac\"", "s1", "invalid syntax"),
                  2},
      // U+0377, the last of the first range of printable characters above
      // Latin-1, is shown as itself.
      CommandCase{"LastOfFirstPrintableRange",
                  {"-s1", "\xcd\xb7"},
                  "",
                  bad_value("\"\xcd\xb7\"", "s1", "invalid syntax"),
                  2}};
}

// Every boundary in every base and sign, with s2 = 1: the area is the value
// itself and the perimeter 2 * value + 2; one past each is out of range.
inline std::vector<CommandCase> boundary_rows() {
  const std::string most = "9223372036854775807";
  const std::string least = "-9223372036854775808";
  std::vector<CommandCase> rows;
  for (const char* value : {"9223372036854775807", "+9223372036854775807", "0x7fffffffffffffff",
                            "+0X7FFFFFFFFFFFFFFF", "0777777777777777777777"}) {
    rows.push_back({"", {"-s2", "1", "-s1", value}, report(most, "18446744073709551616"), "", 0});
  }
  for (const char* value :
       {"-9223372036854775808", "-0x8000000000000000", "-01000000000000000000000"}) {
    rows.push_back({"", {"-s2", "1", "-s1", value}, report(least, "-18446744073709551614"), "", 0});
  }
  rows.push_back({"", {"-s2", "1", "-s1", "-0"}, report("0", "2"), "", 0});
  rows.push_back({"", {"-s2", "1", "-s1", "-0x1"}, report("-1", "0"), "", 0});
  for (const char* value :
       {"9223372036854775808", "+9223372036854775808", "-9223372036854775809", "0x8000000000000000",
        "-0x8000000000000001", "01000000000000000000000", "-01000000000000000000001",
        "18446744073709551615", "-18446744073709551616", "0xffffffffffffffff",
        "-0x10000000000000000", "01777777777777777777777", "02000000000000000000000"}) {
    const std::string quoted = std::string("\"") + value + '"';
    rows.push_back({"", {"-s1", value}, "", bad_value(quoted, "s1", "value out of range"), 2});
  }
  for (CommandCase& row : rows) row.name = identifier(row.args.back());
  return rows;
}

}  // namespace rectangle::testing_support
