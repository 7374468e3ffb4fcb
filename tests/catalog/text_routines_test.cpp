// The text and cookie routines under the HTTP client, as tables.
#include <gtest/gtest.h>

#include "catalog/cookies.h"
#include "catalog/text_between.h"
#include "catalog/text_ops.h"

namespace korvane::catalog {
namespace {

TEST(TextBetween, Table) {
  const struct {
    const char* text;
    const char* start;
    const char* end;
    int from;
    bool ignore_case;
    const char* expected;
  } cases[] = {
      {"abc<x>def", "<", ">", 1, false, "x"},
      {"a=1;a=2;", "a=", ";", 3, false, "2"},
      {"a=1;a=2;", "a=", ";", 0, false, "1"},
      {"a=1;a=2;", "a=", ";", -5, false, "1"},
      // The header is the last line: no CR LF follows it.
      {"Accept: x\r\nUser-Agent: Bot", "User-Agent:", "\r\n", 1, false, ""},
      // The end mark is looked for only after the start mark.
      {"b]a[c", "[", "]", 1, false, ""},
      {"[]", "[", "]", 1, false, ""},
      {"no marks here", "[", "]", 1, false, ""},
      {"name=\"v 1\";", "=#引号", "#引号", 1, false, "v 1"},
      {"ab;cd;", "ab", "", 1, false, ""},
      {"ab;cd;", "", ";", 1, false, "ab"},
      {"X-KEY: v\r\n", "x-key:", "\r\n", 1, true, " v"},
      {"X-KEY: v\r\n", "x-key:", "\r\n", 1, false, ""},
      {"名称：测试；其他", "名称：", "；", 1, false, "测试"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_between(c.text, c.start, c.end, c.from, c.ignore_case), c.expected)
        << c.text << " | " << c.start << " | " << c.end << " | " << c.from;
  }
}

TEST(TextBetween, LeavesTheCallersMarksAlone) {
  std::string start = "#引号", end = "#引号";
  EXPECT_EQ(text_between("x\"y\"z", start, end), "y");
  EXPECT_EQ(start, "#引号");
  EXPECT_EQ(end, "#引号");
}

TEST(SplitText, KeepsInnerEmptyPiecesAndDropsTheTrailingOne) {
  EXPECT_EQ(split_text("a||b|", "|"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(split_text("|a", "|"), (std::vector<std::string>{"", "a"}));
  EXPECT_EQ(split_text("a||", "|"), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(split_text("", "|").empty());
  EXPECT_EQ(split_text("a; b", "; "), (std::vector<std::string>{"a", "b"}));
}

TEST(MergeCookies, Table) {
  const struct {
    const char* old_cookies;
    const char* new_cookies;
    const char* merged;
    const char* new_written;
  } cases[] = {
      // A cookie set by the response replaces the old value in the response's place.
      {"a=1; b=2", "b=3; c=4", "b=3; c=4; a=1", "b=3;c=4"},
      // A deleted cookie goes, and so does the old cookie of its name.
      {"a=1; b=2", "b=deleted", "a=1", "b=deleted"},
      // No new cookies: the first of each name, no spaces, no deleted ones, no repeats.
      {"a=1; a=2; b = 3; x=deleted; a=1", "", "a=1; b=3", ""},
      {"", "", "", ""},
      {"", "s=1;　t=2", "s=1; t=2", "s=1;t=2"},
      {"k=v;;k2=v2", "", "k=v; ; k2=v2", ""},
  };
  for (const auto& c : cases) {
    std::string old_cookies = c.old_cookies, new_cookies = c.new_cookies;
    const std::string result = merge_cookies(old_cookies, new_cookies);
    EXPECT_EQ(result, old_cookies) << c.old_cookies << " + " << c.new_cookies;
    EXPECT_EQ(result, c.merged) << c.old_cookies << " + " << c.new_cookies;
    EXPECT_EQ(new_cookies, c.new_written) << c.old_cookies << " + " << c.new_cookies;
  }
}

TEST(CookieRoutines, NamesListsDuplicatesAndIndexes) {
  EXPECT_EQ(cookie_name("a=1"), "a");
  EXPECT_EQ(cookie_name(" sid =x=y"), "sid");
  EXPECT_EQ(cookie_name("flag"), "flag");
  EXPECT_EQ(cookie_name("　名　=v"), "名");

  EXPECT_FALSE(cookie_name_in_list({"a=1", "B=2"}, "b")) << "letter case counts";
  EXPECT_TRUE(cookie_name_in_list({"a=1", " b =2"}, "b"));
  EXPECT_FALSE(cookie_name_in_list({}, ""));

  EXPECT_EQ(remove_duplicates("a; b; a; c; b", "; "), "a; b; c");
  EXPECT_EQ(remove_duplicates("", "; "), "");
  EXPECT_EQ(remove_duplicates("x", "|"), "x");
  EXPECT_EQ(remove_duplicates("a||a", "|"), "a|");

  EXPECT_EQ(index_of_text({}, "a"), -1);
  EXPECT_EQ(index_of_text({"a", "b", "a"}, "a"), 1);
  EXPECT_EQ(index_of_text({"a", "b"}, "b"), 2);
  EXPECT_EQ(index_of_text({"a", "b"}, "B"), -1);
  EXPECT_EQ(index_of_text({"x", ""}, ""), 2);
}

}  // namespace
}  // namespace korvane::catalog
