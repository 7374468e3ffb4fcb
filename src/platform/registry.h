#pragma once
// Reading the registry.
#include <string>

namespace korvane::platform {

enum class RegistryRoot { local_machine, current_user };

class Registry {
 public:
  virtual ~Registry() = default;

  // A text value (REG_SZ or REG_EXPAND_SZ, unexpanded); empty when the key or
  // the value is missing or the value is not a text.
  virtual std::string read_registry_text(RegistryRoot root, const std::string& key, const std::string& value_name) = 0;
};

}  // namespace korvane::platform
