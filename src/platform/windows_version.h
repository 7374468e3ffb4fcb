#pragma once
// What Windows reports about itself: its version record, the processor, the
// bitness of Windows and of this process.
#include <cstdint>
#include <optional>
#include <string>

namespace korvane::platform {

struct ProcessBitness {
  bool wow64 = false;             // IsWow64Process: a 32-bit process on a 64-bit Windows
  bool process_is_64_bit = false;  // this build is a 64-bit program
  bool windows_is_64_bit() const { return wow64 || process_is_64_bit; }
};

struct WindowsFacts {
  // The version record as GetVersionEx fills it; the manifest's compatibility
  // rules apply, so Windows 8.1 and 10 report 6.2 here.
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;
  std::string service_pack;  // szCSDVersion, up to its first NUL
  std::uint16_t suite_mask = 0;
  std::uint8_t product_type = 0;  // 1 workstation, 2 domain controller, 3 server

  std::uint16_t processor_architecture = 0;  // GetSystemInfo; 9 is AMD64
  ProcessBitness bitness;

  // RtlGetNtVersionNumbers: the version without compatibility rules. The build
  // keeps the flag bits Windows puts in its high half.
  std::uint32_t true_major = 0;
  std::uint32_t true_minor = 0;
  std::uint32_t true_build = 0;

  bool server_r2 = false;         // GetSystemMetrics(SM_SERVERR2); asked on 5.2 only
  std::uint32_t product_info = 0;  // RtlGetProductInfo's type; asked above major 5, else 0
};

class WindowsVersion {
 public:
  virtual ~WindowsVersion() = default;

  // Every fact above, queried afresh; nullopt when the version record cannot be had.
  virtual std::optional<WindowsFacts> windows_facts() = 0;
  // GetVersion: major in the low byte, minor in the next.
  virtual std::uint32_t reported_version() = 0;
  virtual ProcessBitness process_bitness() = 0;
};

}  // namespace korvane::platform
