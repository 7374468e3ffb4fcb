/*
 * Declares the Windows implementation of the platform power interface.
 */
#pragma once
#include "platform/power.h"

namespace korvane::win32 {

class Win32Power : public platform::Power {
 public:
  bool enable_privilege(const std::string& privilege_name) override;
  bool restart_windows() override;
  bool is_user_an_admin() override;
};

}  // namespace korvane::win32
