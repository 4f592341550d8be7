#include "text/quote.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/row_name.hpp"
#include "tests/support/string_sink.hpp"
#include "text/printable_ranges.hpp"

namespace rectangle::text {
namespace {

std::string quote_text(std::string_view text) {
  return testing_support::formed_text([&](TextBuffer& out) { write_quoted(out, text); });
}

struct QuoteCase {
  std::string text;
  std::string quoted;
};

class Quote : public testing::TestWithParam<QuoteCase> {};

TEST_P(Quote, EscapesAsDocumented) { EXPECT_EQ(quote_text(GetParam().text), GetParam().quoted); }

INSTANTIATE_TEST_SUITE_P(
    Ascii, Quote,
    testing_support::Rows(QuoteCase{"", R"("")"}, QuoteCase{"abc 123 ~!", R"("abc 123 ~!")"},
                          QuoteCase{"\"", R"("\"")"}, QuoteCase{"\\", R"("\\")"},
                          QuoteCase{"\a\b\t\n\v\f\r", R"("\a\b\t\n\v\f\r")"},
                          QuoteCase{std::string("\0", 1), R"("\x00")"},
                          QuoteCase{"\x01\x06\x0e\x1b\x1f", R"("\x01\x06\x0e\x1b\x1f")"},
                          QuoteCase{"\x7f", R"("\u007f")"}),
    testing_support::ByMember<&QuoteCase::text>{});

INSTANTIATE_TEST_SUITE_P(Latin1, Quote,
                         testing_support::Rows(QuoteCase{"\xc2\x80", R"("\u0080")"},
                                               QuoteCase{"\xc2\x9f", R"("\u009f")"},
                                               QuoteCase{"\xc2\xa0", R"("\u00a0")"},
                                               QuoteCase{"\xc2\xa1", "\"\xc2\xa1\""},
                                               QuoteCase{"\xc2\xad", R"("\u00ad")"},
                                               QuoteCase{"\xc3\xa4", "\"\xc3\xa4\""},
                                               QuoteCase{"\xc3\xbf", "\"\xc3\xbf\""}),
                         testing_support::ByMember<&QuoteCase::text>{});

INSTANTIATE_TEST_SUITE_P(
    AboveLatin1, Quote,
    testing_support::Rows(QuoteCase{"\xe6\x97\xa5\xe6\x9c\xac",
                                    "\"\xe6\x97\xa5\xe6\x9c\xac\""},      // 日本
                          QuoteCase{"\xe2\x82\xac", "\"\xe2\x82\xac\""},  // euro sign, Sc
                          QuoteCase{"\xcc\x81", "\"\xcc\x81\""},          // combining acute, Mn
                          QuoteCase{"\xe2\x80\x8b", R"("\u200b")"},       // zero width space, Cf
                          QuoteCase{"\xe3\x80\x80", R"("\u3000")"},       // ideographic space, Zs
                          QuoteCase{"\xe2\x80\xa8", R"("\u2028")"},       // line separator, Zl
                          QuoteCase{"\xee\x80\x80", R"("\ue000")"},       // private use
                          QuoteCase{"\xcd\xb8", R"("\u0378")"},           // unassigned
                          QuoteCase{"\xef\xbf\xbd", "\"\xef\xbf\xbd\""},  // replacement char, So
                          QuoteCase{"\xef\xbf\xbf", R"("\uffff")"},       // noncharacter
                          QuoteCase{"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},  // emoji, So
                          QuoteCase{"\xf0\x9d\x90\x80", "\"\xf0\x9d\x90\x80\""},  // math bold A, Lu
                          QuoteCase{"\xf3\xa0\x80\x81", R"("\U000e0001")"},  // language tag, Cf
                          QuoteCase{"\xf4\x8f\xbf\xbf", R"("\U0010ffff")"},
                          QuoteCase{"\xf0\x90\x80\x80", "\"\xf0\x90\x80\x80\""}),  // Linear B, Lo
    testing_support::ByMember<&QuoteCase::text>{});

// Each byte that does not begin a valid sequence is escaped alone, and
// decoding resumes at the next byte.
INSTANTIATE_TEST_SUITE_P(
    InvalidUtf8, Quote,
    testing_support::Rows(QuoteCase{"\x80", R"("\x80")"}, QuoteCase{"\xbf", R"("\xbf")"},
                          QuoteCase{"\xc0\x80", R"("\xc0\x80")"},
                          QuoteCase{"\xc1\xbf", R"("\xc1\xbf")"},
                          QuoteCase{"\xe0\x80\x80", R"("\xe0\x80\x80")"},
                          QuoteCase{"\xe0\x9f\xbf", R"("\xe0\x9f\xbf")"},
                          QuoteCase{"\xed\xa0\x80", R"("\xed\xa0\x80")"},
                          QuoteCase{"\xed\xbf\xbf", R"("\xed\xbf\xbf")"},
                          QuoteCase{"\xf0\x80\x80\x80", R"("\xf0\x80\x80\x80")"},
                          QuoteCase{"\xf4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},
                          QuoteCase{"\xf5\x80\x80\x80", R"("\xf5\x80\x80\x80")"},
                          QuoteCase{"\xff\xfe", R"("\xff\xfe")"}, QuoteCase{"\xc3", R"("\xc3")"},
                          QuoteCase{"\xe6\x97", R"("\xe6\x97")"},
                          QuoteCase{"\xf0\x9f\x98", R"("\xf0\x9f\x98")"},
                          QuoteCase{"\xc3"
                                    "a",
                                    R"("\xc3a")"},
                          QuoteCase{"\xe6\x97"
                                    "\xc3\xa4",
                                    "\"\\xe6\\x97\xc3\xa4\""},
                          QuoteCase{"a\xf0\x9f\x98"
                                    "\x80\x80",
                                    "\"a\xf0\x9f\x98\x80\\x80\""}),
    testing_support::ByMember<&QuoteCase::text>{});

// The allowed range of each continuation byte, for each kind of lead byte:
// one step outside either end makes the lead byte invalid on its own.
INSTANTIATE_TEST_SUITE_P(
    ContinuationBounds, Quote,
    testing_support::Rows(
        QuoteCase{"\xc2\x80", R"("\u0080")"}, QuoteCase{"\xc2\xbf", "\"\xc2\xbf\""},
        QuoteCase{"\xc2\x7f", R"("\xc2\u007f")"}, QuoteCase{"\xc2\xc0", R"("\xc2\xc0")"},
        QuoteCase{"\xdf\x7f", R"("\xdf\u007f")"}, QuoteCase{"\xdf\xc0", R"("\xdf\xc0")"},
        QuoteCase{"\xe0\xa0\x80", "\"\xe0\xa0\x80\""},  // U+0800, the least of three bytes
        QuoteCase{"\xe0\xc0\x80", R"("\xe0\xc0\x80")"},
        QuoteCase{"\xe1\x80\x80", "\"\xe1\x80\x80\""}, QuoteCase{"\xe1\xbf\xbf", R"("\u1fff")"},
        QuoteCase{"\xe1\x7f\x80", R"("\xe1\u007f\x80")"},
        QuoteCase{"\xe1\xc0\x80", R"("\xe1\xc0\x80")"},
        QuoteCase{"\xe1\x80\x7f", R"("\xe1\x80\u007f")"},
        QuoteCase{"\xe1\x80\xc0", R"("\xe1\x80\xc0")"},
        QuoteCase{"\xed\x9f\xbf", R"("\ud7ff")"},  // the last below the surrogates
        QuoteCase{"\xed\x7f\x80", R"("\xed\u007f\x80")"},
        QuoteCase{"\xef\x7f\x80", R"("\xef\u007f\x80")"},
        QuoteCase{"\xef\xc0\x80", R"("\xef\xc0\x80")"},
        QuoteCase{"\xf0\x8f\xbf\xbf", R"("\xf0\x8f\xbf\xbf")"},
        QuoteCase{"\xf0\xc0\x80\x80", R"("\xf0\xc0\x80\x80")"},
        QuoteCase{"\xf1\x80\x80\x80", R"("\U00040000")"},
        QuoteCase{"\xf1\x7f\x80\x80", R"("\xf1\u007f\x80\x80")"},
        QuoteCase{"\xf1\xc0\x80\x80", R"("\xf1\xc0\x80\x80")"},
        QuoteCase{"\xf1\x80\x7f\x80", R"("\xf1\x80\u007f\x80")"},
        QuoteCase{"\xf1\x80\xc0\x80", R"("\xf1\x80\xc0\x80")"},
        QuoteCase{"\xf1\x80\x80\x7f", R"("\xf1\x80\x80\u007f")"},
        QuoteCase{"\xf1\x80\x80\xc0", R"("\xf1\x80\x80\xc0")"},
        QuoteCase{"\xf4\x7f\x80\x80", R"("\xf4\u007f\x80\x80")"},
        QuoteCase{"\xf4\x80\x80\x80", R"("\U00100000")"}),
    testing_support::ByMember<&QuoteCase::text>{});

// The first ranges of the table, at both ends: Latin-1's last letter and
// U+0100 start it, unassigned U+0378 and U+0379 end it, then a range of
// U+037A..U+037F, and U+038C, a range of one between unassigned points.
INSTANTIATE_TEST_SUITE_P(FirstRanges, Quote,
                         testing_support::Rows(QuoteCase{"\xc3\xbf", "\"\xc3\xbf\""},
                                               QuoteCase{"\xc4\x80", "\"\xc4\x80\""},
                                               QuoteCase{"\xcd\xb7", "\"\xcd\xb7\""},
                                               QuoteCase{"\xcd\xb8", R"("\u0378")"},
                                               QuoteCase{"\xcd\xb9", R"("\u0379")"},
                                               QuoteCase{"\xcd\xba", "\"\xcd\xba\""},
                                               QuoteCase{"\xcd\xbf", "\"\xcd\xbf\""},
                                               QuoteCase{"\xce\x80", R"("\u0380")"},
                                               QuoteCase{"\xce\x8b", R"("\u038b")"},
                                               QuoteCase{"\xce\x8c", "\"\xce\x8c\""},
                                               QuoteCase{"\xce\x8d", R"("\u038d")"}),
                         testing_support::ByMember<&QuoteCase::text>{});

// The last range of the table: variation selectors 17 to 256 are marks;
// the unassigned code point before them is not printable.
INSTANTIATE_TEST_SUITE_P(
    LastRange, Quote,
    testing_support::Rows(QuoteCase{"\xf3\xa0\x83\xbf", R"("\U000e00ff")"},
                          QuoteCase{"\xf3\xa0\x84\x80", "\"\xf3\xa0\x84\x80\""},
                          QuoteCase{"\xf3\xa0\x87\xaf", "\"\xf3\xa0\x87\xaf\""},
                          QuoteCase{"\xf3\xa0\x87\xb0", R"("\U000e01f0")"}),
    testing_support::ByMember<&QuoteCase::text>{});

TEST(PrintableTable, IsSortedDisjointAndAboveLatin1) {
  ASSERT_GT(kPrintableRangeCount, 0U);
  EXPECT_GT(kPrintableRanges[0].first, 0xFFU);
  for (std::size_t i = 0; i < kPrintableRangeCount; ++i) {
    EXPECT_LE(kPrintableRanges[i].first, kPrintableRanges[i].last);
    if (i > 0) {
      EXPECT_GT(kPrintableRanges[i].first, kPrintableRanges[i - 1].last + 1);
    }
  }
  EXPECT_LE(kPrintableRanges[kPrintableRangeCount - 1].last, 0x10FFFFU);
}

// Long texts are quoted in chunks; every length must come out whole,
// whichever piece (up to the ten bytes of \UXXXXXXXX) ends at a chunk's edge.
TEST(QuoteLong, EveryLengthAcrossChunkEdges) {
  const std::string tag = "\xf3\xa0\x80\x81";  // U+E0001, quoted as \U000e0001
  for (std::size_t prefix = 0; prefix < 10; ++prefix) {
    std::string text(prefix, 'a');
    std::string expected = '"' + text;
    for (std::size_t n = 0; n < 120; ++n) {
      ASSERT_EQ(quote_text(text), expected + '"') << prefix << " " << n;
      text += tag;
      expected += "\\U000e0001";
    }
  }
}

TEST(Printable, Latin1FollowsFixedRules) {
  for (const char32_t c : {0x20U, 0x41U, 0x7EU, 0xA1U, 0xACU, 0xAEU, 0xE4U, 0xFFU}) {
    EXPECT_TRUE(is_printable(c)) << std::hex << static_cast<unsigned>(c);
  }
  for (const char32_t c : {0x00U, 0x1FU, 0x7FU, 0x80U, 0x9FU, 0xA0U, 0xADU}) {
    EXPECT_FALSE(is_printable(c)) << std::hex << static_cast<unsigned>(c);
  }
}

TEST(PrintableTable, EdgesOfRangesAreExact) {
  // CJK unified ideographs are given as a first/last pair in the database.
  EXPECT_TRUE(is_printable(0x4E00));
  EXPECT_TRUE(is_printable(0x9FFF));
  EXPECT_TRUE(is_printable(0x100));
  EXPECT_FALSE(is_printable(0xD7FF + 1));  // first surrogate
  EXPECT_FALSE(is_printable(0x10FFFF));
  EXPECT_FALSE(is_printable(0x110000));
}

}  // namespace
}  // namespace rectangle::text
