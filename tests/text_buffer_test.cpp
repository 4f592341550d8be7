#include "text/text_buffer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/row_name.hpp"
#include "tests/support/string_sink.hpp"
#include "text/utf8.hpp"

namespace rectangle::text {
namespace {

using testing_support::StringSink;

constexpr std::size_t kCapacity = TextBuffer::kCapacity;

TEST(TextBuffer, OrdinaryTextGoesOutInOneWrite) {
  StringSink sink;
  TextBuffer buffer(sink);
  buffer.put("flag needs an argument: -");
  buffer.put("s2");
  buffer.put('\n');
  EXPECT_TRUE(sink.write_sizes.empty());  // nothing before the flush
  buffer.flush();
  buffer.flush();  // an empty buffer writes nothing
  EXPECT_EQ(sink.text, "flag needs an argument: -s2\n");
  EXPECT_EQ(sink.write_sizes, std::vector<std::size_t>{28});
}

// Where the writes fall: a full buffer goes out whole, and only a character
// that would straddle the edge is held back for the next write.
struct WriteSizeCase {
  std::string text;
  std::vector<std::size_t> write_sizes;
};

class TextBufferWrites : public testing::TestWithParam<WriteSizeCase> {};

TEST_P(TextBufferWrites, FallWhereTheBufferIsFull) {
  StringSink sink;
  TextBuffer buffer(sink);
  buffer.put(GetParam().text);
  buffer.flush();
  EXPECT_EQ(sink.text, GetParam().text);
  EXPECT_EQ(sink.write_sizes, GetParam().write_sizes);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, TextBufferWrites,
    testing_support::Rows(
        WriteSizeCase{std::string(kCapacity, 'a'), {kCapacity}},
        WriteSizeCase{std::string(kCapacity + 1, 'a'), {kCapacity, 1}},
        // A lead byte whose sequence would not fit is held back.
        WriteSizeCase{std::string(kCapacity - 1, 'a') + "\xc3\xa4", {kCapacity - 1, 2}},
        // A lead byte that ASCII follows inside the buffer begins no
        // character: nothing to keep whole, the buffer goes out full.
        WriteSizeCase{std::string(kCapacity - 2, 'a') + "\xe6" + "bcd", {kCapacity, 2}},
        // The size itself, written out: a write of at most 4096
        // bytes (PIPE_BUF on Linux) is never interleaved with
        // another writer's on a shared pipe, a longer one may be.
        WriteSizeCase{std::string(4099, 'a'), {4096, 3}}),
    testing_support::ByMember<&WriteSizeCase::write_sizes>{});

// Text of any length arrives whole and in order, in writes of at most the
// buffer's size, whether it comes as one piece or byte by byte.
TEST(TextBuffer, LongTextArrivesWholeInBoundedWrites) {
  std::string text;
  for (std::size_t i = 0; i < 3 * kCapacity + 17; ++i) text += static_cast<char>('a' + i % 26);
  for (const bool bytewise : {false, true}) {
    StringSink sink;
    TextBuffer buffer(sink);
    buffer.put('<');
    if (bytewise) {
      for (const char c : text) buffer.put(c);
    } else {
      buffer.put(text);
    }
    buffer.put('>');
    buffer.flush();
    EXPECT_EQ(sink.text, '<' + text + '>');
    for (const std::size_t size : sink.write_sizes) EXPECT_LE(size, kCapacity);
  }
}

// A character that straddles the end of the buffer goes out whole in the
// next write; every write decodes as whole characters.
TEST(TextBuffer, WritesNeverSplitACharacter) {
  for (const std::string character : {"\xc3\xa4", "\xe6\x97\xa5", "\xf0\x9f\x98\x80"}) {
    for (std::size_t filler = kCapacity - 4; filler <= kCapacity; ++filler) {
      StringSink sink;
      TextBuffer buffer(sink);
      buffer.put(std::string(filler, 'a'));
      buffer.put(character);
      buffer.put(character);
      buffer.flush();
      EXPECT_EQ(sink.text, std::string(filler, 'a') + character + character);
      std::size_t at = 0;
      for (const std::size_t size : sink.write_sizes) {
        const std::string_view piece(sink.text.data() + at, size);
        for (std::size_t i = 0; i < piece.size();) {
          const Utf8Sequence sequence = decode_utf8(piece, i);
          ASSERT_NE(sequence.length, 0U) << "split at " << at + i << ", filler " << filler;
          i += sequence.length;
        }
        at += size;
      }
    }
  }
}

// The decoder reads only the slice it is given: a sequence that the end of
// the slice cuts short is no character, whatever follows in memory.
TEST(Utf8Decoder, SliceEndingInsideASequenceHoldsNoCharacter) {
  const std::string text = "a\xc3\xa4";
  EXPECT_EQ(decode_utf8(std::string_view(text.data(), 2), 1).length, 0U);
  EXPECT_EQ(decode_utf8(std::string_view(text.data(), 3), 1).length, 2U);
}

// Bytes that are not UTF-8 cannot be kept whole; they go out as they are.
TEST(TextBuffer, InvalidBytesAtTheEdgeGoOutUnchanged) {
  for (const std::string tail : {"\xff\xff\xff", "\x80\x80\x80", "\xf0\x9f\x98", "\xc3"}) {
    StringSink sink;
    TextBuffer buffer(sink);
    const std::string text = std::string(kCapacity - tail.size(), 'a') + tail + "\xf0\x9f\x98\x80";
    buffer.put(text);
    buffer.flush();
    EXPECT_EQ(sink.text, text);
  }
  StringSink sink;
  TextBuffer buffer(sink);
  const std::string leads(2 * kCapacity, '\xf0');  // leads that never complete
  buffer.put(leads);
  buffer.flush();
  EXPECT_EQ(sink.text, leads);
}

}  // namespace
}  // namespace rectangle::text
