/*
 * Tests for turning the build's stored texts back into plain text and for the hex and MD5 helpers
 * that work underneath. A stored text is a hex body of masked bytes followed by a 9-character tag
 * taken from the key's upper-case MD5. unscramble_text gives the empty text whenever the tag does
 * not match or no digest can be made. The fixture's `scramble` builds such texts, so each rule can
 * be checked on known input.
 */
#include "app/stored_text.h"

#include <gtest/gtest.h>

#include "fakes/fake_machine.h"
#include "korvane_build_settings.h"

namespace korvane::app {
namespace {

namespace bs = build_settings;

class StoredTextTest : public testing::Test {
 protected:
  // What the build does to a plain value.
  std::string scramble(std::string_view plain, std::string_view key, unsigned char mask) {
    std::string masked;
    for (const unsigned char c : plain) masked.push_back(static_cast<char>(c ^ mask));
    std::string tag = md5_hex_text(hashing, key, true, false).substr(2, 9);
    return platform::upper_hex(masked) + tag;
  }

  // Uses the key and mask from the build settings, as the program does for its own stored texts.
  std::string unscramble(std::string_view stored) { return unscramble_text(hashing, stored, bs::unscramble_key, bs::unscramble_mask); }

  fakes::FakeHashing hashing;
};

TEST_F(StoredTextTest, BuildsStoredTextsUnscrambleToTheirSettings) {
  EXPECT_EQ(unscramble(bs::stored_display_name), "Korvane一键装机");
  EXPECT_EQ(unscramble(bs::stored_boot_entry_title), "Korvane一键装机");
  EXPECT_EQ(unscramble(bs::stored_server_base_url).rfind("http", 0), 0u);
  EXPECT_EQ(unscramble(scramble("http://a.example/", bs::unscramble_key, bs::unscramble_mask)), "http://a.example/");
}

TEST_F(StoredTextTest, MalformedStoredTextsGiveTheEmptyText) {
  // An empty plain text leaves only the tag, which the assert at 495 confirms is 9 characters.
  const std::string tag = scramble("", bs::unscramble_key, bs::unscramble_mask);
  ASSERT_EQ(tag.size(), 9u);
  // The body is valid, but a tag made from a different key does not match, so nothing is returned.
  EXPECT_EQ(unscramble(scramble("value", "9999999999", bs::unscramble_mask)), "") << "tag of another key";
  EXPECT_EQ(unscramble(tag.substr(1)), "") << "shorter than a tag";
  EXPECT_EQ(unscramble(tag), "") << "a tag alone holds no bytes";
  EXPECT_EQ(unscramble(""), "");

  // With hashing failing there is no tag to compare against, so even a valid stored text yields
  // the empty text.
  hashing.fail = true;
  EXPECT_EQ(unscramble(bs::stored_display_name), "") << "no digest, no match";
}

TEST_F(StoredTextTest, PlainTextEndsAtTheFirstZeroByte) {
  // The bytes after the zero byte are dropped, and so is the zero itself.
  EXPECT_EQ(unscramble(scramble(std::string("ab\0cd", 5), bs::unscramble_key, bs::unscramble_mask)), "ab");
}

TEST_F(StoredTextTest, OddBodyLengthMakesALastByteOfOneDigit) {
  // Mask 0 leaves bytes unchanged, so the hex body reads straight through.
  const std::string tag = scramble("", bs::unscramble_key, 0);
  // "41" -> 'A', "4" -> 0x04; mask 0 keeps them.
  EXPECT_EQ(unscramble_text(hashing, "414" + tag, bs::unscramble_key, 0), std::string("A\x04"));
  // Pairs are read from the left, and a lone last digit becomes a byte of its own value: "41",
  // "42", "f" give 'A', 'B', 0x0F.
  EXPECT_EQ(hex_text_to_bytes("4142f"), std::string("AB\x0F"));
  EXPECT_EQ(hex_text_to_bytes(""), "");
}

TEST_F(StoredTextTest, LowerCaseDigitsReadLikeUpperCase) {
  std::string stored = scramble("Korvane", bs::unscramble_key, bs::unscramble_mask);
  // Only the body is lowered; the loop stops before the last 9 characters, so the tag stays as
  // generated.
  for (std::size_t i = 0; i + 9 < stored.size(); ++i) stored[i] = static_cast<char>(std::tolower(stored[i]));
  EXPECT_EQ(unscramble(stored), "Korvane");
}

TEST_F(StoredTextTest, HexTextValue) {
  EXPECT_EQ(hex_text_value("ff"), 255u);
  EXPECT_EQ(hex_text_value("10"), 16u);
  // Ten hex digits is 40 bits, so the result type is wider than 32 bits.
  EXPECT_EQ(hex_text_value("FFFFFFFFFF"), 0xFFFFFFFFFFull);
  EXPECT_EQ(hex_text_value(""), 0u);
}

TEST_F(StoredTextTest, Md5OfAbcMatchesTheStandard) {
  // The third argument picks upper-case hex. With the fourth argument true only the middle 16
  // digits are returned (positions 8 to 23 of the full digest). The empty and 1000-'a' inputs
  // check lengths other than three.
  EXPECT_EQ(md5_hex_text(hashing, "abc", false, false), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(md5_hex_text(hashing, "abc", true, false), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(md5_hex_text(hashing, "abc", false, true), "3cd24fb0d6963f7d");
  EXPECT_EQ(md5_hex_text(hashing, "", false, false), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(md5_hex_text(hashing, std::string(1000, 'a'), false, false), "cabe45dcc9ae5b66ba86600cca6b8ba8");
}

TEST_F(StoredTextTest, EachByteLetsWaitingEventsRun) {
  int calls = 0;
  // The callback runs once for each output byte, so three bytes from six digits give three calls.
  hex_text_to_bytes("414243", [&calls] { ++calls; });
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace korvane::app
