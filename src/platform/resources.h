#pragma once
// Files the program carries inside itself.
#include <string_view>

namespace korvane::platform {

class Resources {
 public:
  virtual ~Resources() = default;
  // The bytes of the carried file `name` ("tray.ico"); empty when absent.
  virtual std::string_view resource(std::string_view name) const = 0;
};

}  // namespace korvane::platform
