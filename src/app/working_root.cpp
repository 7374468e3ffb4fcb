#include "app/working_root.h"

#include <cstdint>

namespace korvane::app {
namespace {

constexpr std::int64_t kMinimumFreeGiB = 5;
constexpr std::int64_t kKiBPerGiB = 1024 * 1024;

std::string tesmo_on(char letter) { return std::string(1, letter) + ":\\tesmo"; }

}  // namespace

std::string choose_working_root(platform::FileSystem& files, const platform::Drives& drives) {
  // An existing tesmo anywhere wins over free space on an earlier drive.
  for (char letter = 'D'; letter <= 'Z'; ++letter) {
    if (files.file_exists(tesmo_on(letter))) return tesmo_on(letter);
  }
  for (char letter = 'D'; letter <= 'Z'; ++letter) {
    const std::int64_t free_kb = drives.disk_free_space_kb(std::string(1, letter));
    if (free_kb < 0 || free_kb / kKiBPerGiB < kMinimumFreeGiB) continue;
    const std::string root = tesmo_on(letter);
    files.create_directory(root);
    files.create_directory(root + "\\备份资料");
    return root;
  }
  return tesmo_on('D');
}

}  // namespace korvane::app
