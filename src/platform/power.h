#pragma once
// The process's token privileges and the end of the Windows session.
#include <string>

namespace korvane::platform {

class Power {
 public:
  virtual ~Power() = default;

  // Enables the privilege of that name ("SeShutdownPrivilege") in the
  // process's own token; false when it could not be enabled.
  virtual bool enable_privilege(const std::string& privilege_name) = 0;
  // Asks Windows to restart the computer; false when Windows refuses at once.
  virtual bool restart_windows() = 0;
};

}  // namespace korvane::platform
