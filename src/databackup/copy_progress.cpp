#include "databackup/copy_progress.h"

#include <cmath>
#include <cstdio>

namespace korvane::databackup {

FileProgress file_progress(std::string_view prefix, std::size_t i, std::size_t n) {
  // Divided first, then scaled, in double precision: 29 of 100 lies just below 29.
  const double percent = static_cast<double>(i) / static_cast<double>(n) * 100.0;
  const long long hundredths = std::llround(percent * 100.0);  // halves away from zero
  char percent_text[32];
  std::snprintf(percent_text, sizeof percent_text, "%lld.%02lld%%", hundredths / 100, hundredths % 100);
  return {std::string(prefix) + std::to_string(i) + "/" + std::to_string(n), static_cast<std::int64_t>(percent),
          percent_text};
}

}  // namespace korvane::databackup
