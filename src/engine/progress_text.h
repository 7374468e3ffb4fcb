#pragma once
// The download page's texts for sizes, speeds, percentage and time left.
#include <cstdint>
#include <string>

namespace korvane::engine {

// "0KB", "1.5MB", "4.7GB": powers of 1024, two decimals at most. A negative
// count, which no download has, shows as 0.
std::string size_text(std::int64_t bytes);
// "0.13KB/S", "1.00MB/S": always two decimals; a negative rate shows as 0.
std::string speed_text(std::int32_t bytes_per_second);
// The fraction done as a percentage, held within 0 to 100 (NaN gives 0).
float progress_percent(float fraction);
// "h：m：s" with full-width colons; "0：0：0" at speed 0.
std::string time_left_text(std::int64_t total_size, std::int64_t downloaded_size, std::int32_t speed);

}  // namespace korvane::engine
