#pragma once
// Volumes behind drive letters: where they lie on the disks, what file system they carry.
#include <cstdint>
#include <optional>
#include <string>

namespace korvane::platform {

// IOCTL_STORAGE_GET_DEVICE_NUMBER's answer; Windows counts devices from 0 and
// partitions from 1.
struct StorageDeviceNumber {
  std::uint32_t device_type = 0;
  std::uint32_t device_number = 0;
  std::uint32_t partition_number = 0;
};

class Volumes {
 public:
  virtual ~Volumes() = default;

  // For the volume of drive `letter` ('D'); nullopt when it cannot be opened or does not answer.
  virtual std::optional<StorageDeviceNumber> storage_device_number(char letter) = 0;
  // The file-system name ("NTFS") of the volume whose root is `root` ("C:\");
  // nullopt when it cannot be queried.
  virtual std::optional<std::string> volume_file_system(const std::string& root) = 0;
};

}  // namespace korvane::platform
