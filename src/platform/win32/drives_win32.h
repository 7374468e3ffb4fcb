/*
 * Drives backed by the Win32 volume calls: free space in kilobytes and the letters of fixed disks.
 */
#pragma once
#include "platform/drives.h"

namespace korvane::win32 {

class Win32Drives : public platform::Drives {
 public:
  std::int64_t disk_free_space_kb(const std::string& letter) const override;
  std::vector<std::string> fixed_drive_roots() const override;
};

}  // namespace korvane::win32
