/*
 * Windows power operations: enabling a named privilege in the process token, restarting Windows
 * and asking whether the user is an administrator.
 */
#include "platform/win32/power_win32.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {

bool Win32Power::enable_privilege(const std::string& privilege_name) {
  HANDLE token = nullptr;
  // If the token cannot be opened, the method returns false before any handle exists to close.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  bool enabled = LookupPrivilegeValueW(nullptr, to_wide(privilege_name).c_str(), &privileges.Privileges[0].Luid) &&
                 AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
  // AdjustTokenPrivileges succeeds even when the token lacks the privilege.
  enabled = enabled && GetLastError() == ERROR_SUCCESS;
  // Once OpenProcessToken has succeeded, the token is closed on every path, whatever the lookup or
  // the adjustment gave.
  CloseHandle(token);
  return enabled;
}

// Windows refuses a reboot unless the shutdown privilege is enabled in the token, and
// enable_privilege can enable it first.
bool Win32Power::restart_windows() { return ExitWindowsEx(EWX_REBOOT, 0) != 0; }

bool Win32Power::is_user_an_admin() { return IsUserAnAdmin() != FALSE; }

}  // namespace korvane::win32
