#pragma once
// Drive letters and their space.
#include <cstdint>
#include <string>
#include <vector>

namespace korvane::platform {

class Drives {
 public:
  virtual ~Drives() = default;

  // Free space available to the calling user on drive `letter` ("D"), in KiB
  // rounded down; -1 when the drive cannot be queried (absent, no medium, not ready).
  virtual std::int64_t disk_free_space_kb(const std::string& letter) const = 0;
  // The roots of the fixed drives as "C:" texts, letters A to Z in order;
  // empty when the drives cannot be listed.
  virtual std::vector<std::string> fixed_drive_roots() const = 0;
};

}  // namespace korvane::platform
