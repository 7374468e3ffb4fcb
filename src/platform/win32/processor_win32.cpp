/*
 * Runs the CPUID instruction for a leaf with subleaf 0 and returns its four registers.
 */
#include "platform/win32/processor_win32.h"

#include <cpuid.h>

namespace korvane::win32 {

platform::CpuidRegisters Win32Processor::cpuid(std::uint32_t leaf) {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid_count(leaf, 0, eax, ebx, ecx, edx);
  return {eax, ebx, ecx, edx};
}

}  // namespace korvane::win32
