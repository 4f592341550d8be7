#include "text/utf16.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/row_name.hpp"

namespace rectangle::text {
namespace {

std::string to_utf8(std::u16string_view text) {
  std::string out(kUtf8BytesPerUtf16Unit * text.size(), '\0');
  out.resize(utf16_to_utf8(text, out.data()));
  return out;
}

// Converts in chunks of at most `room` units, as the console writer does.
std::u16string to_utf16(std::string_view text, std::size_t room = 64) {
  std::u16string out;
  std::vector<char16_t> chunk(room);
  while (!text.empty()) {
    const Utf16Chunk converted = utf8_to_utf16(text, chunk);
    if (converted.consumed == 0) break;
    out.append(chunk.data(), converted.produced);
    text.remove_prefix(converted.consumed);
  }
  return out;
}

struct Utf16Case {
  std::u16string utf16;
  std::string utf8;
};

class Utf16ToUtf8 : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8, ConvertsEachCharacter) {
  EXPECT_EQ(to_utf8(GetParam().utf16), GetParam().utf8);
}

// The edges of each UTF-8 length: U+007F/U+0080, U+07FF/U+0800, U+FFFF/U+10000.
INSTANTIATE_TEST_SUITE_P(
    Characters, Utf16ToUtf8,
    testing_support::Rows(
        Utf16Case{u"", ""}, Utf16Case{u"-s1", "-s1"}, Utf16Case{u"\u00e4", "\xc3\xa4"},
        Utf16Case{u"\u007f\u0080", "\x7f\xc2\x80"},
        Utf16Case{u"\u07ff\u0800", "\xdf\xbf\xe0\xa0\x80"},
        Utf16Case{u"\uffff\U00010000", "\xef\xbf\xbf\xf0\x90\x80\x80"},
        Utf16Case{u"\u65e5\u672c", "\xe6\x97\xa5\xe6\x9c\xac"},
        Utf16Case{u"\U0001F600", "\xf0\x9f\x98\x80"}, Utf16Case{u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        Utf16Case{u"\U000103FF", "\xf0\x90\x8f\xbf"}, Utf16Case{u"\U0001F601", "\xf0\x9f\x98\x81"},
        Utf16Case{std::u16string(1, u'\0'), std::string(1, '\0')}),
    testing_support::ByMember<&Utf16Case::utf16>{});

// Unpaired surrogates cannot be UTF-8; each becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    UnpairedSurrogates, Utf16ToUtf8,
    testing_support::Rows(Utf16Case{std::u16string{0xD800}, "\xef\xbf\xbd"},
                          Utf16Case{std::u16string{0xDC00}, "\xef\xbf\xbd"},
                          Utf16Case{std::u16string{0xD800, u'a'},
                                    "\xef\xbf\xbd"
                                    "a"},
                          Utf16Case{std::u16string{0xDBFF, 0xE000}, "\xef\xbf\xbd\xee\x80\x80"},
                          Utf16Case{std::u16string{0xDC00, 0xD800}, "\xef\xbf\xbd\xef\xbf\xbd"},
                          // Two lows, or two highs, pair with nothing.
                          Utf16Case{std::u16string{0xDC00, 0xDC00}, "\xef\xbf\xbd\xef\xbf\xbd"},
                          Utf16Case{std::u16string{0xD800, 0xDBFF}, "\xef\xbf\xbd\xef\xbf\xbd"},
                          // The unit just below the high surrogates is a character of its own.
                          Utf16Case{std::u16string{0xD7FF, 0xDC00}, "\xed\x9f\xbf\xef\xbf\xbd"},
                          Utf16Case{std::u16string{0xD800, 0xD83D, 0xDE00},
                                    "\xef\xbf\xbd\xf0\x9f\x98\x80"}),
    testing_support::ByMember<&Utf16Case::utf16>{});

// A view that ends between the halves of a pair holds an unpaired high
// surrogate: the unit after the view's end is not the conversion's to read.
TEST(Utf16ToUtf8View, StopsAtItsEnd) {
  const std::u16string pair{0xD800, 0xDC00};
  EXPECT_EQ(to_utf8(std::u16string_view(pair).substr(0, 1)), "\xef\xbf\xbd");
}

TEST(Utf16ToUtf8Room, ThreeBytesPerUnitIsEnough) {
  // Every unit at its widest: lone surrogates and characters from U+0800 up.
  const std::u16string widest{0xD800, 0x0800, 0xFFFF, 0xDC00};
  EXPECT_EQ(to_utf8(widest).size(), kUtf8BytesPerUtf16Unit * widest.size());
}

class Utf8ToUtf16 : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf8ToUtf16, ConvertsEachCharacter) {
  EXPECT_EQ(to_utf16(GetParam().utf8), GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(Characters, Utf8ToUtf16,
                         testing_support::Rows(Utf16Case{u"pinta-ala 6\n", "pinta-ala 6\n"},
                                               Utf16Case{u"\u00e4", "\xc3\xa4"},
                                               Utf16Case{u"\u007f\u0080", "\x7f\xc2\x80"},
                                               Utf16Case{u"\u07ff\u0800", "\xdf\xbf\xe0\xa0\x80"},
                                               Utf16Case{u"\uffff\U00010000",
                                                         "\xef\xbf\xbf\xf0\x90\x80\x80"},
                                               Utf16Case{u"\U0001F600!", "\xf0\x9f\x98\x80!"},
                                               // Low ten bits all ones, and an odd code point: the
                                               // pair's offset and mask.
                                               Utf16Case{u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
                                               Utf16Case{u"\U000103FF", "\xf0\x90\x8f\xbf"},
                                               Utf16Case{u"\U0001F601", "\xf0\x9f\x98\x81"},
                                               Utf16Case{u"\uFFFD\uFFFDa",
                                                         "\xe6\x97"
                                                         "a"},
                                               Utf16Case{u"\uFFFD\uFFFD\uFFFD", "\xed\xa0\x80"}),
                         testing_support::ByMember<&Utf16Case::utf16>{});

// A surrogate pair is never split between chunks, whatever the room.
TEST(Utf8ToUtf16Chunks, KeepSurrogatePairsWhole) {
  const std::string text =
      "a\xf0\x9f\x98\x80"
      "b\xf0\x9f\x98\x80\xf0\x9f\x98\x80";
  const std::u16string expected = u"a\U0001F600b\U0001F600\U0001F600";
  for (std::size_t room = 2; room <= 8; ++room) {
    EXPECT_EQ(to_utf16(text, room), expected) << room;
  }
  std::vector<char16_t> two(2);
  const Utf16Chunk first = utf8_to_utf16("a\xf0\x9f\x98\x80", two);
  EXPECT_EQ(first.consumed, 1U);
  EXPECT_EQ(first.produced, 1U);
}

}  // namespace
}  // namespace rectangle::text
