#pragma once
// The processor's own answers.
#include <cstdint>

namespace korvane::platform {

struct CpuidRegisters {
  std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

class Processor {
 public:
  virtual ~Processor() = default;
  // The cpuid instruction for `leaf` (sub-leaf 0); support is not tested first.
  virtual CpuidRegisters cpuid(std::uint32_t leaf) = 0;
};

}  // namespace korvane::platform
