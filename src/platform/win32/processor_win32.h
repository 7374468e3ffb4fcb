/*
 * Declares the Windows implementation of the platform processor interface, which exposes CPUID.
 */
#pragma once
#include "platform/processor.h"

namespace korvane::win32 {

class Win32Processor : public platform::Processor {
 public:
  platform::CpuidRegisters cpuid(std::uint32_t leaf) override;
};

}  // namespace korvane::win32
