/*
 * Declares the Win32 volume queries: device numbers by drive letter, file-system names by root.
 */
#pragma once
#include "platform/volumes.h"

namespace korvane::win32 {

class Win32Volumes : public platform::Volumes {
 public:
  std::optional<platform::StorageDeviceNumber> storage_device_number(char letter) override;
  std::optional<std::string> volume_file_system(const std::string& root) override;
};

}  // namespace korvane::win32
