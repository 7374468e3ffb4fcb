#pragma once
// What a copy loop shows before the i-th of n files.
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::databackup {

struct FileProgress {
  std::string text;       // the prefix, i, "/", n: "当前我的文档备份3/120"
  std::int64_t bar = 0;   // i / n * 100 cut toward zero
  std::string percent;    // the same to two decimals, halves away from zero: "33.33%"
};

FileProgress file_progress(std::string_view prefix, std::size_t i, std::size_t n);

}  // namespace korvane::databackup
