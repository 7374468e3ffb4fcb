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

// Vista and later as reported to this program (6.0 to 6.2): the Windows boot
// manager starts, which reads the boot configuration and never boot.ini.
constexpr bool starts_through_boot_manager(NtVersionCode nt) { return nt == 4 || nt == 5 || nt == 6; }

// Windows 7, 8, 8.1 and 10 by name, and every system whose boot manager reads
// no boot.ini (Vista and the servers of 2008 to 2012 R2, which have no name
// code), take their boot entry through bcdedit; 2000, XP and Server 2003
// through boot.ini.
constexpr bool uses_bcd_boot_entry(OsCode code, NtVersionCode nt) {
  return (code >= 7 && code <= 10) || starts_through_boot_manager(nt);
}

}  // namespace korvane::sysinfo
