/*
 * Builds the Windows name from the version facts Windows reports: a base name and edition chosen
 * by the true version, an edition from the product type on 6.0 and later, then an optional bitness
 * suffix and a parenthesised service pack and build. The registry is reached only through the
 * reader passed in, which os_full_name binds to the CurrentVersion key, and only when the facts
 * lack a service pack or build. For example, 6.1 workstation facts with product type 1, service
 * pack text "Service Pack 1", build 7601 and every option on give "Windows 7 Ultimate Edition x64
 * (Service Pack 1,Build:7601)".
 */
#include "sysinfo/windows_name.h"

#include <array>
#include <utility>

namespace korvane::sysinfo {
namespace {

constexpr std::uint8_t kWorkstation = 1;       // VER_NT_WORKSTATION
constexpr std::uint16_t kAmd64 = 9;            // PROCESSOR_ARCHITECTURE_AMD64
// Suite-mask bits tested in base_name; the first match in its order wins, so a 5.0 server with
// both the datacenter and enterprise bits is named Datacenter Server.
constexpr std::uint16_t kSuiteEnterprise = 0x0002;
constexpr std::uint16_t kSuiteDatacenter = 0x0080;
constexpr std::uint16_t kSuitePersonal = 0x0200;
constexpr std::uint16_t kSuiteStorageServer = 0x2000;
constexpr std::uint16_t kSuiteHomeServer = 0x8000;

constexpr char kCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// RtlGetProductInfo's types that have a name of their own.
constexpr std::array<std::pair<std::uint32_t, const char*>, 17> kProductEditions{{
    {1, "Ultimate Edition"},
    {48, "Professional"},
    {3, "Home Premium Edition"},
    {2, "Home Basic Edition"},
    {4, "Enterprise Edition"},
    {6, "Business Edition"},
    {11, "Starter Edition"},
    {18, "Cluster Server Edition"},
    {8, "Datacenter Edition"},
    {12, "Datacenter Edition (core installation)"},
    {10, "Enterprise Edition"},
    {14, "Enterprise Edition (core installation)"},
    {15, "Enterprise Edition for Itanium-based Systems"},
    {9, "Small Business Server"},
    {25, "Small Business Server Premium Edition"},
    {13, "Standard Edition (core installation)"},
    {17, "Web Server Edition"},
}};

struct NameParts {
  std::string base;
  std::string edition;
};

// Base name, and for the 5.x versions the edition, by the true version. Some
// server names keep a trailing blank or comma: other code compares them whole.
NameParts base_name(const platform::WindowsFacts& facts) {
  const bool workstation = facts.product_type == kWorkstation;
  const auto is = [&](std::uint32_t major, std::uint32_t minor) {
    return facts.true_major == major && facts.true_minor == minor;
  };
  const auto suite = [&](std::uint16_t bit) { return (facts.suite_mask & bit) != 0; };

  if (is(10, 0)) return {workstation ? "Windows 10" : "Windows Server Technical Preview ", ""};
  if (is(6, 0)) return {workstation ? "Windows Vista" : "Windows Server 2008 ", ""};
  if (is(6, 1)) return {workstation ? "Windows 7" : "Windows Server 2008 R2 ", ""};
  if (is(6, 2)) return {workstation ? "Windows 8" : "Windows Server 2012", ""};
  if (is(6, 3)) return {workstation ? "Windows 8.1" : "Windows Server 2012 R2", ""};
  if (is(5, 0)) {
    if (workstation) return {"Windows 2000", "Professional"};
    if (suite(kSuiteDatacenter)) return {"Windows 2000", "Datacenter Server"};
    if (suite(kSuiteEnterprise)) return {"Windows 2000", "Advanced Server"};
    return {"Windows 2000", "Server"};
  }
  if (is(5, 1)) return {"Windows XP", suite(kSuitePersonal) ? "Home Edition" : "Professional"};
  if (is(5, 2)) {
    // Apart from R2 these versions are named by their edition alone.
    if (facts.server_r2) return {"Windows Server 2003 R2, ", ""};
    // With an empty base, the name built without with_edition is empty, which os_code_for_name
    // codes -1.
    if (suite(kSuiteStorageServer)) return {"", "Windows Storage Server 2003"};
    if (suite(kSuiteHomeServer)) return {"", "Windows Home Server"};
    if (workstation && facts.processor_architecture == kAmd64) return {"", "Windows XP Professional x64 Edition"};
    return {"", "Windows Server 2003, "};
  }
  if (is(4, 10)) return {"Windows 98", ""};
  // Any other version, 6.4 or 11.0 say, gets empty parts; windows_name then yields at most the
  // suffixes.
  return {};
}

std::string detail_text(const platform::WindowsFacts& facts, const OsNameOptions& options,
                        const CurrentVersionReader& read_current_version) {
  std::string detail;
  if (options.with_service_pack) {
    std::string service_pack = facts.service_pack;
    if (service_pack.empty()) service_pack = read_current_version("CSDVersion");
    // One or two bytes are not a service-pack name.
    if (service_pack.size() >= 3) detail = service_pack;
  }
  if (options.with_build) {
    // The true build carries flag bits in its high half; the low 16 bits are the build.
    const auto build = static_cast<std::int16_t>(facts.true_build & 0xFFFF);
    // A build of 0 in the facts falls back to the registry's CurrentBuild text; a true build of
    // 0xF0001DB1 gives 7601 without it.
    const std::string build_text = build != 0 ? std::to_string(build) : read_current_version("CurrentBuild");
    // The build joins the service pack with a comma and no blank: "Service Pack 1,Build:7601", or
    // "Build:7601" alone.
    detail += (detail.empty() ? "Build:" : ",Build:") + build_text;
  }
  return detail;
}

}  // namespace

std::string windows_name(const platform::WindowsFacts& facts, const OsNameOptions& options,
                         const CurrentVersionReader& read_current_version) {
  NameParts parts = base_name(facts);
  // Only 6.0 and later take the product-type edition; a type missing from the table keeps
  // base_name's edition, which is empty for those versions.
  if (facts.true_major > 5) {
    for (const auto& [type, edition] : kProductEditions) {
      if (type == facts.product_info) {
        parts.edition = edition;
        break;
      }
    }
  }

  // The edition is joined with one blank even when empty, so "Windows 7" with no matching type
  // becomes "Windows 7 ".
  std::string name = options.with_edition ? parts.base + " " + parts.edition : parts.base;
  if (options.with_arch) name += facts.bitness.windows_is_64_bit() ? " x64" : " x86";
  const std::string detail = detail_text(facts, options, read_current_version);
  if (!detail.empty()) name += " (" + detail + ")";
  return name;
}

std::string os_full_name(platform::WindowsVersion& windows, platform::Registry& registry,
                         const OsNameOptions& options, std::int32_t* major, std::int32_t* minor) {
  const std::optional<platform::WindowsFacts> facts = windows.windows_facts();
  if (!facts) return {};
  // The outputs are written only when the facts exist, so callers must preset them for the empty
  // case.
  if (major) *major = static_cast<std::int32_t>(facts->true_major);
  if (minor) *minor = static_cast<std::int32_t>(facts->true_minor);
  // The reader holds the registry by reference and is used only within this call.
  return windows_name(*facts, options, [&registry](const std::string& value_name) {
    return registry.read_registry_text(platform::RegistryRoot::local_machine, kCurrentVersionKey, value_name);
  });
}

}  // namespace korvane::sysinfo
