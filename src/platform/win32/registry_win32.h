/*
 * Declares the Windows registry reader, which returns a text value from local-machine or
 * current-user keys.
 */
#pragma once
#include "platform/registry.h"

namespace korvane::win32 {

class Win32Registry : public platform::Registry {
 public:
  std::string read_registry_text(platform::RegistryRoot root, const std::string& key,
                                 const std::string& value_name) override;
};

}  // namespace korvane::win32
