#pragma once
#include "platform/file_system.h"

namespace korvane::win32 {

class Win32FileSystem : public platform::FileSystem {
 public:
  bool file_exists(const std::string& path) const override;
  bool create_directory(const std::string& path) override;
};

}  // namespace korvane::win32
