#pragma once
// The name of the running Windows ("Windows 7"), with its edition, bitness,
// service pack and build on request.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/registry.h"
#include "platform/windows_version.h"

namespace korvane::sysinfo {

struct OsNameOptions {
  bool with_edition = false;
  bool with_arch = false;
  bool with_service_pack = false;
  bool with_build = false;
};

// Reads a text value of HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion.
using CurrentVersionReader = std::function<std::string(const std::string& value_name)>;

// The name for the facts Windows reported. The registry is read only for the
// service-pack and build fallbacks.
std::string windows_name(const platform::WindowsFacts& facts, const OsNameOptions& options,
                         const CurrentVersionReader& read_current_version);

// Queries Windows afresh and names it; the empty text when the version record
// cannot be had. `major` and `minor` receive the true version when given.
std::string os_full_name(platform::WindowsVersion& windows, platform::Registry& registry,
                         const OsNameOptions& options = {}, std::int32_t* major = nullptr,
                         std::int32_t* minor = nullptr);

}  // namespace korvane::sysinfo
