// INI values read the way Windows' private-profile functions read them, from
// GBK bytes; and the GBK codec under them.
#include <gtest/gtest.h>

#include "catalog/private_profile.h"
#include "fakes/fake_machine.h"
#include "fakes/iconv_text_codec.h"

namespace korvane::catalog {
namespace {

// Each lookup goes through read, which stores the text as GBK the way the catalogue files are
// stored. It asks with the default <default>, so a miss can be told apart from an empty value.
class PrivateProfileTest : public testing::Test {
 protected:
  std::string gbk(std::string_view utf8) {
    std::string out;
    EXPECT_TRUE(codec.utf8_to_gbk(utf8, out)) << utf8;
    return out;
  }
  std::string read(std::string_view utf8_file, std::string_view section, std::string_view key) {
    return PrivateProfile(gbk(utf8_file), codec).value(section, key, "<default>");
  }

  fakes::IconvTextCodec codec;
};

// Both directions return false on input they cannot convert but still fill the output. Decoding
// GBK puts U+FFFD in place of bad bytes, and encoding to GBK puts a question mark in place of
// unmappable characters.
TEST_F(PrivateProfileTest, CodecConvertsAndReportsWhatItCannot) {
  std::string out;
  EXPECT_TRUE(codec.utf8_to_gbk("中文A", out));
  EXPECT_EQ(out, "\xD6\xD0\xCE\xC4" "A");
  EXPECT_TRUE(codec.gbk_to_utf8("\xD6\xD0\xCE\xC4" "A", out));
  EXPECT_EQ(out, "中文A");

  EXPECT_FALSE(codec.gbk_to_utf8("a\x81", out)) << "a lead byte with nothing after it";
  EXPECT_EQ(out, "a\xEF\xBF\xBD");
  EXPECT_FALSE(codec.utf8_to_gbk("x😀y", out)) << "GBK has no emoji";
  EXPECT_EQ(out, "x?y");
  EXPECT_FALSE(codec.utf8_to_gbk("\xFF", out)) << "not UTF-8";
}

// Only the first section of a name is searched, and lines before any header cannot be reached even
// with an empty section name. Spaces around the names asked for are ignored, and CR LF, CR alone
// or LF alone each end a line.
TEST_F(PrivateProfileTest, NamesIgnoreCaseAndTheFirstMatchWins) {
  const char* file =
      "key=before any section\r\n"
      "[List]\r\n"
      "LIST = a|b\r\n"
      "list=second\r\n"
      "[list]\r\n"
      "other=in a later section of the same name\r\n"
      "[Win7]\n"
      "name=Windows 7\r"
      "http=\"http://x/win7.gho\"\n";
  EXPECT_EQ(read(file, "list", "list"), "a|b");
  EXPECT_EQ(read(file, "LIST", "List"), "a|b");
  EXPECT_EQ(read(file, "list", "other"), "<default>") << "only the first section of a name is searched";
  EXPECT_EQ(read(file, "win7", "NAME"), "Windows 7") << "CR alone and LF alone end lines too";
  EXPECT_EQ(read(file, " win7 ", " name "), "Windows 7");
  EXPECT_EQ(read(file, "win7", "http"), "http://x/win7.gho") << "one pair of enclosing quotes goes";
  EXPECT_EQ(read(file, "", "key"), "<default>") << "lines before the first section belong to none";
  EXPECT_EQ(read(file, "missing", "name"), "<default>");
}

// A value loses its surrounding spaces and tabs, then one pair of matching enclosing quotes,
// single or double. An unbalanced or mismatched pair stays, and only the first = splits the key
// from the value.
TEST_F(PrivateProfileTest, ValuesAreTrimmedAndKeepInnerText) {
  const char* file =
      "[s]\n"
      "a = \t spaced out \t \n"
      "b='single'\n"
      "c=\"unbalanced\n"
      "d=\"'mixed\"'\n"
      "e=\n"
      "bare key\n"
      "f=x=y\n"
      "[broken\n"
      "g=still in s\n";
  EXPECT_EQ(read(file, "s", "a"), "spaced out");
  EXPECT_EQ(read(file, "s", "b"), "single");
  EXPECT_EQ(read(file, "s", "c"), "\"unbalanced");
  EXPECT_EQ(read(file, "s", "d"), "\"'mixed\"'");
  EXPECT_EQ(read(file, "s", "e"), "");
  EXPECT_EQ(read(file, "s", "bare key"), "<default>");
  EXPECT_EQ(read(file, "s", "f"), "x=y");
  EXPECT_EQ(read(file, "s", "g"), "still in s") << "a header without ']' is no header";
}

TEST_F(PrivateProfileTest, ChineseNamesAndValuesComeOutAsUtf8) {
  const char* file = "[系统]\r\n名称=雨林木风 Win7 旗舰版\r\n";
  EXPECT_EQ(read(file, "系统", "名称"), "雨林木风 Win7 旗舰版");
}

// Of 12000 ASCII bytes, 10239 are kept. Each 中 takes two GBK bytes, so 5119 characters fill 10238
// bytes and the next would need 10240. The 5119 that remain are 15357 bytes in UTF-8.
TEST_F(PrivateProfileTest, LongValuesAreCutAt10239GbkBytes) {
  const std::string ascii(12000, 'a');
  EXPECT_EQ(read("[s]\nv=" + ascii + "\n", "s", "v"), std::string(10239, 'a'));

  // Two bytes each in GBK: 5119 characters fit, the next one would be split.
  std::string chinese;
  for (int i = 0; i < 6000; ++i) chinese += "中";
  const std::string cut = read("[s]\nv=" + chinese + "\n", "s", "v");
  EXPECT_EQ(cut.size(), 5119u * 3);
  EXPECT_TRUE(cut.ends_with("中"));
}

// A zero byte ends a value, so a, NUL, b reads as a. An empty file returns the default.
TEST_F(PrivateProfileTest, MalformedBytesDoNotBreakTheReading) {
  using namespace std::string_literals;
  const std::string binary = "\x00\xFF\x81[s]\x00\n[s]\nv=a\x00"s + "b\nw=\x81\xFF\n";
  PrivateProfile profile(binary, codec);
  EXPECT_EQ(profile.value("s", "v"), "a") << "a value ends at a zero byte";
  EXPECT_EQ(profile.value("s", "w"), "\xEF\xBF\xBD\xEF\xBF\xBD") << "stray bytes read as U+FFFD";
  PrivateProfile empty("", codec);
  EXPECT_EQ(empty.value("list", "list", "d"), "d");
}

// read_ini_value reads the file through the given file system, and a file that does not exist
// yields the default passed in.
TEST_F(PrivateProfileTest, ReadIniValueFromAFile) {
  fakes::FakeFileSystem files;
  files.add("E:\\tesmo");
  files.add_file("E:\\tesmo\\config.ini", gbk("[list]\nlist=一|二\n"));
  EXPECT_EQ(read_ini_value(files, codec, "E:\\tesmo\\config.ini", "list", "list"), "一|二");
  EXPECT_EQ(read_ini_value(files, codec, "E:\\tesmo\\absent.ini", "list", "list", "none"), "none");
}

}  // namespace
}  // namespace korvane::catalog
