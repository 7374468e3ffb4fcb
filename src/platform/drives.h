#pragma once
// Drive letters and their space.
#include <cstdint>
#include <string>

namespace korvane::platform {

class Drives {
 public:
  virtual ~Drives() = default;

  // Free space available to the calling user on drive `letter` ("D"), in KiB
  // rounded down; -1 when the drive cannot be queried (absent, no medium, not ready).
  virtual std::int64_t disk_free_space_kb(const std::string& letter) const = 0;
};

}  // namespace korvane::platform
