/*
 * Turns the Windows name and version into the small integer codes the reinstall flows branch on,
 * and picks the boot-entry road from them. Names are matched whole against one table and the
 * packed reported version against another; the live variants only fetch the name or version and
 * hand it to the pure ones.
 */
#include "sysinfo/os_codes.h"

#include <array>
#include <cmath>
#include <utility>

#include "sysinfo/windows_name.h"

namespace korvane::sysinfo {
namespace {

constexpr std::array<std::pair<std::string_view, OsCode>, 10> kOsCodes{{
    {"win98", 1},
    {"Windows 2000", 2},
    {"Windows XP", 3},
    {"Windows 2003", 4},
    {"Windows 2008", 5},
    {"Windows 98", 6},
    {"Windows 7", 7},
    {"Windows 8", 8},
    {"Windows 8.1", 9},
    {"Windows 10", 10},
}};

constexpr std::array<std::pair<double, NtVersionCode>, 6> kNtVersionCodes{{
    {5.0, 1}, {5.1, 2}, {5.2, 3}, {6.0, 4}, {6.1, 5}, {6.2, 6},
}};

}  // namespace

OsCode os_code_for_name(std::string_view name) {
  for (const auto& [text, code] : kOsCodes) {
    if (name == text) return code;
  }
  return -1;
}

NtVersionCode nt_version_code_for(std::uint32_t reported_version) {
  // GetVersion packs the major version in the low byte and the minor in the next; 0x0106 gives 6
  // and 1, read as 6.1 and coded 5.
  const std::uint32_t major = reported_version & 0xFF;
  const std::uint32_t minor = (reported_version >> 8) & 0xFF;
  // Read as major.minor, so Windows 98's 4.10 lands on 5.0.
  const double value = major + minor / 10.0;
  for (const auto& [version, code] : kNtVersionCodes) {
    // A tolerance rather than ==, since major + minor / 10.0 need not equal the table's literal
    // bit for bit.
    if (std::fabs(value - version) <= 1e-7) return code;
  }
  return -1;
}

OsCode os_code_from_name(platform::WindowsVersion& windows, platform::Registry& registry) {
  return os_code_for_name(os_full_name(windows, registry));
}

NtVersionCode nt_version_code(platform::WindowsVersion& windows) {
  return nt_version_code_for(windows.reported_version());
}

BootEntryRoad boot_entry_road_for(OsCode code, std::int32_t true_major, NtVersionCode nt) {
  if ((code >= 7 && code <= 10) || true_major >= 6) return BootEntryRoad::bcdedit;
  if (true_major == 5) return BootEntryRoad::boot_ini;
  const bool boot_manager = nt == 4 || nt == 5 || nt == 6;
  return boot_manager ? BootEntryRoad::bcdedit : BootEntryRoad::boot_ini;
}

BootEntryRoad boot_entry_road(platform::WindowsVersion& windows, platform::Registry& registry) {
  // Stays 0 when the version record cannot be had; then, with code -1, the reported version alone
  // decides.
  std::int32_t true_major = 0;
  const OsCode code = os_code_for_name(os_full_name(windows, registry, {}, &true_major));
  return boot_entry_road_for(code, true_major, nt_version_code(windows));
}

}  // namespace korvane::sysinfo
