#include "platform/win32/drives_win32.h"

#include <windows.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {

std::int64_t Win32Drives::disk_free_space_kb(const std::string& letter) const {
  ULARGE_INTEGER available{};
  // An empty card reader or CD drive fails here without a prompt: the
  // program sets SEM_FAILCRITICALERRORS at start.
  if (!GetDiskFreeSpaceExW(to_wide(letter + ":\\").c_str(), &available, nullptr, nullptr)) return -1;
  return static_cast<std::int64_t>(available.QuadPart / 1024);
}

std::vector<std::string> Win32Drives::fixed_drive_roots() const {
  std::vector<std::string> roots;
  const DWORD present = GetLogicalDrives();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (!(present & (1u << (letter - 'A')))) continue;
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
    if (GetDriveTypeW(root) == DRIVE_FIXED) roots.push_back(std::string{letter, ':'});
  }
  return roots;
}

}  // namespace korvane::win32
