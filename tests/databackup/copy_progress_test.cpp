// The i-of-n texts, bar values and percentages of the copy loops.
#include <gtest/gtest.h>

#include "databackup/copy_progress.h"

namespace korvane::databackup {
namespace {

TEST(FileProgress, CountsCutsAndRounds) {
  struct Case {
    std::size_t i, n;
    const char* text;
    std::int64_t bar;
    const char* percent;
  } cases[] = {
      {1, 3, "P1/3", 33, "33.33%"},    {2, 3, "P2/3", 66, "66.67%"},   {3, 3, "P3/3", 100, "100.00%"},
      {29, 100, "P29/100", 28, "29.00%"},  // 0.29 * 100 lies just below 29
      {1, 4, "P1/4", 25, "25.00%"},    {1, 120, "P1/120", 0, "0.83%"}, {3, 120, "P3/120", 2, "2.50%"},
      {1, 800, "P1/800", 0, "0.13%"},  // 0.125: halves away from zero
      {1, 1, "P1/1", 100, "100.00%"},
  };
  for (const Case& c : cases) {
    const FileProgress p = file_progress("P", c.i, c.n);
    EXPECT_EQ(p.text, c.text);
    EXPECT_EQ(p.bar, c.bar) << c.text;
    EXPECT_EQ(p.percent, c.percent) << c.text;
  }
}

}  // namespace
}  // namespace korvane::databackup
