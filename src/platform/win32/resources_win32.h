#pragma once
#include "platform/resources.h"

namespace korvane::win32 {

// Carried files are RCDATA resources named by their file names.
class Win32Resources : public platform::Resources {
 public:
  std::string_view resource(std::string_view name) const override;
};

}  // namespace korvane::win32
