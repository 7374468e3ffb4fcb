/*
 * Reads small machine facts through the platform wrappers, each in one call with no shared state:
 * the system drive from the Windows folder, the brand from three cpuid leaves, bitness from the
 * process's view of Windows, a volume's file system.
 */
#include "sysinfo/machine_facts.h"

namespace korvane::sysinfo {
namespace {

constexpr std::size_t kBrandBufferSize = 100;
constexpr std::size_t kVolumeBufferSize = 255;

}  // namespace

std::string system_drive_root(platform::Shell& shell) {
  const std::string windows_folder = shell.special_folder_path(platform::SpecialFolder::windows);
  return windows_folder.substr(0, 1) + ":\\";
}

std::string cpu_brand_string(platform::Processor& processor) {
  std::string buffer(kBrandBufferSize, ' ');
  for (std::uint32_t i = 0; i < 3; ++i) {
    const platform::CpuidRegisters regs = processor.cpuid(0x80000002u + i);
    const std::uint32_t words[4] = {regs.eax, regs.ebx, regs.ecx, regs.edx};
    for (int w = 0; w < 4; ++w) {
      // Each register gives its four bytes low byte first, so leaf 0x80000002+i fills bytes 16i to
      // 16i+15 of the 48-byte brand.
      for (int b = 0; b < 4; ++b) buffer[i * 16 + w * 4 + b] = static_cast<char>((words[w] >> (8 * b)) & 0xFF);
    }
  }
  return buffer.substr(0, buffer.find('\0'));
}

std::int32_t os_bitness(platform::WindowsVersion& windows) {
  return windows.process_bitness().windows_is_64_bit() ? 64 : 32;
}

std::string volume_file_system_name(platform::Volumes& volumes, const std::string& root) {
  return volumes.volume_file_system(root).value_or(std::string(kVolumeBufferSize, ' '));
}

}  // namespace korvane::sysinfo
