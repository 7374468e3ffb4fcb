#pragma once
// Files and folders of the machine. Paths are UTF-8 Windows paths ("D:\tesmo").
#include <string>

namespace korvane::platform {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // True when a file or a folder of that name exists.
  virtual bool file_exists(const std::string& path) const = 0;
  // Creates one folder level; false when it could not be created.
  virtual bool create_directory(const std::string& path) = 0;
};

}  // namespace korvane::platform
