#include "engine/progress_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace korvane::engine {
namespace {

constexpr double kGB = 1073741824.0;
constexpr double kMB = 1048576.0;
constexpr double kKB = 1024.0;
constexpr double kTolerance = 1e-7;
constexpr const char* kColon = "：";

struct Scaled {
  double value;
  const char* unit;
};

Scaled scale(double x) {
  if (x - kGB > kTolerance) return {x / kGB, "GB"};
  if (x - kMB > kTolerance) return {x / kMB, "MB"};
  return {x / kKB, "KB"};
}

std::string format(const char* pattern, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

}  // namespace

std::string size_text(std::int64_t bytes) {
  const Scaled s = scale(static_cast<double>(std::max<std::int64_t>(bytes, 0)));
  // Two decimals, halves upward, on the magnitude.
  const double a = std::fabs(s.value) * 100 + 1e-12;
  const double whole = std::floor(a);
  double rounded = (a - whole >= 0.5 ? whole + 1 : whole) / 100;
  if (s.value < 0) rounded = -rounded;
  return format("%.13g", rounded) + s.unit;
}

std::string speed_text(std::int32_t bytes_per_second) {
  const Scaled s = scale(static_cast<double>(std::max<std::int32_t>(bytes_per_second, 0)));
  // A tie in the third decimal rounds away from zero on the decimal
  // expansion: 0.125 -> 0.13, which printf's binary rounding may not give.
  const double cents = std::round(s.value * 100 + (s.value >= 0 ? 1e-9 : -1e-9));
  return format("%.2f", cents / 100) + s.unit + "/S";
}

float progress_percent(float fraction) {
  const double percent = static_cast<double>(fraction) * 100.0;
  // The engine's word is not trusted: NaN, infinities and values past either
  // end would reach the progress bar's integer conversion and the "nan%" text,
  // and -0.0 would show as "-0.00%".
  if (!(percent > 0.0)) return 0.0f;
  return static_cast<float>(std::fmin(percent, 100.0));
}

std::string time_left_text(std::int64_t total_size, std::int64_t downloaded_size, std::int32_t speed) {
  std::int64_t seconds = 0;
  if (speed != 0) {
    const double remaining = static_cast<double>(total_size) - static_cast<double>(downloaded_size);
    const double t = std::trunc(remaining / speed);
    // Only a few bytes per second can overflow 32 bits; clamp rather than wrap.
    seconds = static_cast<std::int64_t>(std::fmax(std::fmin(t, std::numeric_limits<std::int32_t>::max()),
                                                  std::numeric_limits<std::int32_t>::min()));
  }
  // C++ division truncates toward zero: negative times give negative parts.
  return std::to_string(seconds / 3600) + kColon + std::to_string((seconds / 60) % 60) + kColon +
         std::to_string(seconds % 60);
}

}  // namespace korvane::engine
