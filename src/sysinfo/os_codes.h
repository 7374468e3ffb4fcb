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

// Where a set-up puts the boot entry that starts grldr.
enum class BootEntryRoad {
  boot_ini,  // NTLDR of 2000, XP and Server 2003 reads boot.ini
  bcdedit,   // the boot manager of Vista and later reads only its own store and starts grldr through grldr.mbr
};

// The road by the true version, which a compatibility mode ("Windows XP
// (Service Pack 3)") leaves alone while GetVersion reports 5.1: 6.0 and later,
// or a name coded 7 to 10, take bcdedit; 5.x takes boot.ini. Only when the
// true version is neither does the reported one decide (6.0 to 6.2: bcdedit).
BootEntryRoad boot_entry_road_for(OsCode code, std::int32_t true_major, NtVersionCode nt);
BootEntryRoad boot_entry_road(platform::WindowsVersion& windows, platform::Registry& registry);

}  // namespace korvane::sysinfo
