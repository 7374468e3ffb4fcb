/*
 * Declares the Win32 source of version facts, the GetVersion word and process bitness.
 */
#pragma once
#include "platform/windows_version.h"

namespace korvane::win32 {

class Win32WindowsVersion : public platform::WindowsVersion {
 public:
  std::optional<platform::WindowsFacts> windows_facts() override;
  std::uint32_t reported_version() override;
  platform::ProcessBitness process_bitness() override;
};

}  // namespace korvane::win32
