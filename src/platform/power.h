#pragma once
// The user's rights, the process's token privileges and the end of the
// Windows session.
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
  // Whether the user runs the program with administrator rights (IsUserAnAdmin).
  virtual bool is_user_an_admin() = 0;
};

}  // namespace korvane::platform
