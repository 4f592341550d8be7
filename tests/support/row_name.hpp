#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace rectangle::testing_support {

// A table row's name for GoogleTest, which allows letters, digits and _:
// so that a failing row names itself (Command.WritesExactBytesAndStatus/
// Dash_s1_4), and GoogleTest refuses two rows of a table with one name.
// Spaces become _, a dash Dash, a plus Plus, = Eq; any other byte its hex.
inline std::string identifier(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
        (byte >= 'A' && byte <= 'Z')) {
      name += c;
    } else if (c == ' ') {
      name += '_';
    } else if (c == '-') {
      name += "Dash";
    } else if (c == '+') {
      name += "Plus";
    } else if (c == '=') {
      name += "Eq";
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "x%02X", byte);
      name += hex;
    }
  }
  // Long inputs: their start names them well enough, and a clash is an error.
  constexpr std::size_t kLongest = 64;
  if (name.size() > kLongest) name.resize(kLongest);
  return name;
}

// A command line as one name: its words joined by spaces.
inline std::string identifier(const std::vector<std::string>& words) {
  if (words.empty()) return "NoArguments";
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word.empty() ? "EmptyWord" : word;
  }
  return identifier(joined);
}

// UTF-16 text as a name: ASCII letters and digits as they are, any other
// code unit as uXXXX.
inline std::string identifier(std::u16string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (const char16_t unit : text) {
    if ((unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'z') ||
        (unit >= u'A' && unit <= u'Z')) {
      name += static_cast<char>(unit);
    } else {
      char hex[6];
      std::snprintf(hex, sizeof hex, "u%04X", static_cast<unsigned>(unit));
      name += hex;
    }
  }
  return name;
}

// Numbers as a name: each, a dash for a minus, joined by _.
template <typename Number>
std::string identifier(const std::vector<Number>& numbers) {
  std::string joined;
  for (const Number number : numbers) {
    if (!joined.empty()) joined += ' ';
    joined += std::to_string(number);
  }
  return identifier(joined.empty() ? std::string("None") : joined);
}

// For a table whose rows carry their own `name`.
struct ByName {
  template <typename Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

// For a table whose rows are named by one of their members, the input.
template <auto Member>
struct ByMember {
  template <typename Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return identifier(row.param.*Member);
  }
};

// For a table whose rows are the inputs themselves.
struct ByValue {
  template <typename Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return identifier(row.param);
  }
};

// A table's rows, as testing::Values would give them: one vector of one type, where Values
// makes a tuple type of its own for each table, which took a tenth of the tests' compile.
template <typename Row, typename... More>
testing::internal::ParamGenerator<Row> Rows(const Row& first, const More&... more) {
  return testing::ValuesIn(std::vector<Row>{first, Row(more)...});
}

}  // namespace rectangle::testing_support
