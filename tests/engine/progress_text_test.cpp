/*
 * Fixes the progress line's formatting: sizes with one optional decimal, speeds with two,
 * remaining time as hours, minutes and seconds, and a percentage held between 0 and 100.
 */
#include "engine/progress_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvane::engine {
namespace {

TEST(ProgressText, SizeText) {
  // KB is kept up to and including 1048576 bytes and MB up to 1073741824; a trailing .0 is
  // dropped, so 1023 bytes round to "1KB", and negatives show as 0KB.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0KB"},          {5, "0KB"},         {100, "0.1KB"},      {512, "0.5KB"},
      {1023, "1KB"},       {1048576, "1024KB"}, {1048577, "1MB"},   {1572864, "1.5MB"},
      {1073741824, "1024MB"}, {1073741825, "1GB"}, {1610612736, "1.5GB"}, {4294967296, "4GB"},
      {5046586573, "4.7GB"}, {-5, "0KB"}, {-2048, "0KB"}, {INT64_MIN, "0KB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(size_text(bytes), text) << bytes;
}

TEST(ProgressText, SpeedText) {
  // Always two decimals; 2147483647 bytes is 1.99999 GB, shown rounded as 2.00.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0.00KB/S"},          {5, "0.00KB/S"},       {10, "0.01KB/S"},  {128, "0.13KB/S"},
      {1536, "1.50KB/S"},       {1048576, "1024.00KB/S"}, {1048577, "1.00MB/S"},
      {2147483647, "2.00GB/S"}, {-5, "0.00KB/S"}, {-1536, "0.00KB/S"}, {INT32_MIN, "0.00KB/S"},
  };
  for (const auto& [speed, text] : cases) EXPECT_EQ(speed_text(speed), text) << speed;
}

TEST(ProgressText, TimeLeft) {
  struct Case {
    std::int64_t total, downloaded;
    std::int32_t speed;
    const char* text;
  };
  // The remaining bytes over the speed give seconds, e.g. 1073741824 / 1048576 = 1024 s = 17 min 4
  // s. A speed of 0 gives zeros, and a negative remainder keeps its sign in each part, so -3700 s
  // is -1 h, -1 min, -40 s.
  const Case cases[] = {
      {1073741824, 0, 1048576, "0：17：4"},
      {4700000000, 1000000000, 2000000, "0：30：50"},
      {360000, 0, 1, "100：0：0"},
      {5000, 0, 0, "0：0：0"},
      {0, 0, 0, "0：0：0"},
      {0, 1000, 100, "0：0：-10"},
      {-3700, 0, 1, "-1：-1：-40"},
  };
  for (const Case& c : cases) EXPECT_EQ(time_left_text(c.total, c.downloaded, c.speed), c.text) << c.text;
}

TEST(ProgressText, HugeTimeLeftDoesNotWrap) {
  // INT32_MAX seconds is 596523 h with 847 s over, which is 14 min 7 s.
  EXPECT_EQ(time_left_text(INT64_MAX, 0, 1), "596523：14：7") << "held at the largest 32-bit count of seconds";
}

TEST(ProgressText, Percentage) {
  EXPECT_FLOAT_EQ(progress_percent(0.5f), 50.0f);
  EXPECT_FLOAT_EQ(progress_percent(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(progress_percent(1.0f), 100.0f);
}

TEST(ProgressText, PercentageOutsideTheRangeIsHeldWithinIt) {
  const std::pair<float, float> cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {-std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {std::numeric_limits<float>::infinity(), 100.0f}, {-std::numeric_limits<float>::infinity(), 0.0f},
      {1e30f, 100.0f}, {-1e30f, 0.0f}, {1.0001f, 100.0f}, {-0.01f, 0.0f}, {0.9999f, 99.99f},
  };
  for (const auto& [fraction, percent] : cases) EXPECT_FLOAT_EQ(progress_percent(fraction), percent) << fraction;
  EXPECT_FALSE(std::signbit(progress_percent(-0.0f))) << "-0.0 would show as -0.00%";
}

}  // namespace
}  // namespace korvane::engine
