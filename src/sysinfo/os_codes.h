#pragma once
// The running Windows as the numbers the reinstall flows branch on.
#include <cstdint>
#include <string_view>

#include "platform/registry.h"
#include "platform/windows_version.h"

namespace korvane::sysinfo {

// 1 to 10 by the Windows name, -1 when the name matches no row.
using OsCode = std::int32_t;
// 1 to 6 by the reported NT version, -1 for any other version.
using NtVersionCode = std::int32_t;

// Whole-text, case-sensitive match of a Windows base name.
OsCode os_code_for_name(std::string_view name);
// The code of GetVersion's packed answer.
NtVersionCode nt_version_code_for(std::uint32_t reported_version);

OsCode os_code_from_name(platform::WindowsVersion& windows, platform::Registry& registry);
NtVersionCode nt_version_code(platform::WindowsVersion& windows);

// Windows 7, 8, 8.1 and 10 take their boot entry through bcdedit; all others through boot.ini.
constexpr bool uses_bcd_boot_entry(OsCode code) { return code >= 7 && code <= 10; }

}  // namespace korvane::sysinfo
