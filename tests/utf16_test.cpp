#include "app/utf16.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rectangle {
namespace {

struct Utf16Case {
  std::u16string utf16;
  std::string utf8;
};

class Utf16ToUtf8 : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8, ConvertsEachCharacter) {
  EXPECT_EQ(utf16_to_utf8(GetParam().utf16), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Utf16ToUtf8,
    testing::Values(Utf16Case{u"", ""}, Utf16Case{u"-s1", "-s1"}, Utf16Case{u"\u00e4", "\xc3\xa4"},
                    Utf16Case{u"\u65e5\u672c", "\xe6\x97\xa5\xe6\x9c\xac"},
                    Utf16Case{u"\U0001F600", "\xf0\x9f\x98\x80"},
                    Utf16Case{u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
                    Utf16Case{std::u16string(1, u'\0'), std::string(1, '\0')}));

// Unpaired surrogates cannot be UTF-8; each becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    UnpairedSurrogates, Utf16ToUtf8,
    testing::Values(Utf16Case{std::u16string{0xD800}, "\xef\xbf\xbd"},
                    Utf16Case{std::u16string{0xDC00}, "\xef\xbf\xbd"},
                    Utf16Case{std::u16string{0xD800, u'a'},
                              "\xef\xbf\xbd"
                              "a"},
                    Utf16Case{std::u16string{0xDBFF, 0xE000}, "\xef\xbf\xbd\xee\x80\x80"},
                    Utf16Case{std::u16string{0xDC00, 0xD800}, "\xef\xbf\xbd\xef\xbf\xbd"},
                    Utf16Case{std::u16string{0xD800, 0xD83D, 0xDE00},
                              "\xef\xbf\xbd\xf0\x9f\x98\x80"}));

class Utf8ToUtf16 : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf8ToUtf16, ConvertsEachCharacter) {
  EXPECT_EQ(utf8_to_utf16(GetParam().utf8), GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(Characters, Utf8ToUtf16,
                         testing::Values(Utf16Case{u"pinta-ala 6\n", "pinta-ala 6\n"},
                                         Utf16Case{u"\u00e4", "\xc3\xa4"},
                                         Utf16Case{u"\U0001F600!", "\xf0\x9f\x98\x80!"},
                                         Utf16Case{u"\uFFFD\uFFFDa",
                                                   "\xe6\x97"
                                                   "a"},
                                         Utf16Case{u"\uFFFD\uFFFD\uFFFD", "\xed\xa0\x80"}));

}  // namespace
}  // namespace rectangle
