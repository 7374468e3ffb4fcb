#pragma once
// Small facts about the machine: system drive, processor brand, bitness of
// Windows, file system of a volume.
#include <cstdint>
#include <string>

#include "platform/processor.h"
#include "platform/shell.h"
#include "platform/volumes.h"
#include "platform/windows_version.h"

namespace korvane::sysinfo {

// "C:\" for a Windows folder on C:; ":\" when the Windows folder is unknown.
std::string system_drive_root(platform::Shell& shell);

// The processor's brand text from cpuid, leading blanks kept. A brand that
// fills all 48 bytes runs on into the 52 blanks of the 100-byte buffer.
std::string cpu_brand_string(platform::Processor& processor);

// 64 on a 64-bit Windows, whichever build asks; otherwise 32.
std::int32_t os_bitness(platform::WindowsVersion& windows);

// "NTFS", "FAT32"; 255 blanks when the volume cannot be queried.
std::string volume_file_system_name(platform::Volumes& volumes, const std::string& root);

}  // namespace korvane::sysinfo
