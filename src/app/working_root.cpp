#include "app/working_root.h"

#include <cctype>
#include <cstdint>

namespace korvane::app {
namespace {

constexpr std::int64_t kMinimumFreeGiB = 5;
constexpr std::int64_t kKiBPerGiB = 1024 * 1024;

std::string tesmo_on(char letter) { return std::string(1, letter) + ":\\tesmo"; }

// The letters the working root may live on, D: to Z:, less the system drive.
std::string candidate_letters(std::string_view system_drive) {
  const char system_letter =
      system_drive.size() >= 2 && system_drive[1] == ':'
          ? static_cast<char>(std::toupper(static_cast<unsigned char>(system_drive[0])))
          : 'C';
  std::string letters;
  for (char letter = 'D'; letter <= 'Z'; ++letter) {
    if (letter != system_letter) letters += letter;
  }
  return letters;
}

}  // namespace

std::string choose_working_root(platform::FileSystem& files, const platform::Drives& drives,
                                std::string_view system_drive) {
  const std::string letters = candidate_letters(system_drive);
  // An existing tesmo anywhere wins over free space on an earlier drive.
  for (char letter : letters) {
    if (files.file_exists(tesmo_on(letter))) return tesmo_on(letter);
  }
  for (char letter : letters) {
    const std::int64_t free_kb = drives.disk_free_space_kb(std::string(1, letter));
    if (free_kb < 0 || free_kb / kKiBPerGiB < kMinimumFreeGiB) continue;
    const std::string root = tesmo_on(letter);
    files.create_directory(root);
    files.create_directory(root + "\\备份资料");
    return root;
  }
  return tesmo_on(letters.front());
}

}  // namespace korvane::app
