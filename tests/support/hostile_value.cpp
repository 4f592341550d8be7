/*
 * Reads the data file named by RECTANGLE_HOSTILE_VALUE, repeats or cuts it to the length asked
 * for, and builds the quoted form beside it through a fixed table of bytes.
 */
#include "tests/support/hostile_value.hpp"

#include <cstdio>
#include <stdexcept>

namespace rectangle::testing_support {
namespace {

// How the quoted form shows each byte the file holds.
const char* quoted_byte(char c) {
  switch (c) {
    case '\x01':
      return "\\x01";
    case '\x80':
      return "\\x80";
    case '\n':
      return "\\n";
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\xc3':
      return "\\xc3";
    case 'x':
      return "x";
    case '\x1b':
      return "\\x1b";
    default:
      // A byte newly put in the data file needs its own case above; until it has one, building the
      // quoted form throws.
      throw std::runtime_error("tests/data/hostile-value holds a byte the test cannot quote");
  }
}

std::string read_file(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) throw std::runtime_error(std::string("cannot open ") + path);
  std::string bytes;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  std::fclose(file);
  return bytes;
}

}  // namespace

HostileValue hostile_value(std::size_t length) {
  const std::string bytes = read_file(RECTANGLE_HOSTILE_VALUE);
  if (bytes.empty()) throw std::runtime_error("tests/data/hostile-value is empty");
  HostileValue hostile;
  const std::size_t size = length == 0 ? bytes.size() : length;
  // The index wraps: a 3-byte file and length 5 give bytes 0, 1, 2, 0, 1. The check for an empty
  // file keeps the modulo from dividing by zero.
  for (std::size_t i = 0; i < size; ++i) hostile.value.push_back(bytes[i % bytes.size()]);
  hostile.quoted.push_back('"');
  for (const char c : hostile.value) {
    for (const char* q = quoted_byte(c); *q != '\0'; ++q) hostile.quoted.push_back(*q);
  }
  hostile.quoted.push_back('"');
  return hostile;
}

}  // namespace rectangle::testing_support
