/*
 * Pins down the conversions used by the engine calls: reading a 32-bit value as unsigned,
 * parse_integer under each base code, and URL escaping and unescaping through a real text codec.
 */
#include "engine/engine_operations.h"

#include <gtest/gtest.h>

#include "fakes/iconv_text_codec.h"

namespace korvane::engine {
namespace {

TEST(ReadTypedValue, ReadsTheFourBytesAsUnsigned) {
  EXPECT_EQ(read_typed_value(5), 5);
  // -2 read as an unsigned 32-bit value is 2^32 - 2.
  EXPECT_EQ(read_typed_value(-2), 4294967294LL);
  EXPECT_EQ(read_typed_value(-1), 4294967295LL);
}

// No code, 0 and codes past 3 read hexadecimal, 2 octal, 3 binary and 1 decimal. In the
// non-decimal bases a bad digit adds nothing yet still shifts the others, so "789" in octal is
// 7*64 and "1x1" in binary is 5. Decimal stops at the first non-number but applies an exponent, so
// " +7.5e1x" gives 75.
TEST(ParseInteger, EveryBaseCodeAndItsOddities) {
  const struct {
    const char* text;
    std::optional<std::int32_t> base;
    std::int32_t value;
  } cases[] = {
      {"ff", std::nullopt, 255}, {"FF", 0, 255},       {"10", 7, 16},      // outside 0 to 3: hexadecimal
      {"G", 0, 71},              {"1G", 0, 16 + 71},   {"", 0, 0},
      {"777", 2, 511},           {"789", 2, 7 * 64}, {"101", 3, 5},
      {"1x1", 3, 5},             {"42", 1, 42},        {"-42.9", 1, -42},
      {"12abc", 1, 12},          {"abc", 1, 0},        {"ffffffff", 0, -1},  // the low 32 bits
      {"0x1A", 1, 0},            {"INF", 1, 0},        {"nan", 1, 0},      // decimal only
      {" +7.5e1x", 1, 75},       {"3e", 1, 3},         {".9", 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse_integer(c.text, c.base), c.value) << c.text << " base " << c.base.value_or(-1);
}

TEST(UrlEncode, KeepsBangToLowerZAndEscapesTheRest) {
  fakes::IconvTextCodec codec;
  EXPECT_EQ(url_encode("a b", codec), "a%20b");
  EXPECT_EQ(url_encode("~", codec), "%7E");
  // '%' lies inside the kept range from '!' to 'z', so it passes through unescaped.
  EXPECT_EQ(url_encode("%", codec), "%");
  EXPECT_EQ(url_encode("http://x/?a=1&b=2", codec), "http://x/?a=1&b=2");
  EXPECT_EQ(url_encode("{|}\n", codec), "%7B%7C%7D%0A");
  EXPECT_EQ(url_encode("系统", codec), "%E7%B3%BB%E7%BB%9F");
  EXPECT_EQ(url_encode("\xF0\x9F\x98\x80", codec), "");  // no GBK counterpart
}

TEST(UrlDecode, TurnsEscapesBackAndLeavesPlusAlone) {
  fakes::IconvTextCodec codec;
  EXPECT_EQ(url_decode("%41%42", codec), "AB");
  EXPECT_EQ(url_decode("a+b", codec), "a+b");
  EXPECT_EQ(url_decode("%E7%B3%BB%E7%BB%9F", codec), "系统");
  EXPECT_EQ(url_decode("ab%", codec), "ab");        // a lone % is a zero byte: the end
  EXPECT_EQ(url_decode("a%00b", codec), "a");
  EXPECT_EQ(url_decode("%E7%B3", codec), "");       // cut UTF-8
  // One hex digit after '%' is enough to make a byte.
  EXPECT_EQ(url_decode("%4", codec), "\x04");
}

}  // namespace
}  // namespace korvane::engine
