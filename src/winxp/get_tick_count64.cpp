// The thread library imports GetTickCount64, which Windows XP lacks; a
// binary with that import does not load there. This definition, linked in as
// an object, takes the place of kernel32's: it calls kernel32's own function
// where there is one (Vista and later) and otherwise extends GetTickCount.
#include <windows.h>

#include <atomic>

#include "winxp/tick_count.h"

#if _WIN32_WINNT >= 0x0600
#error "built for Windows XP's API level, where the headers do not declare GetTickCount64"
#endif

namespace {

using TickCount64 = ULONGLONG(WINAPI*)();

// Looked up once; threads racing on the first call find the same answer.
TickCount64 kernel_tick_count64() {
  static std::atomic<TickCount64> found{nullptr};
  static std::atomic<bool> looked_up{false};
  if (!looked_up.load(std::memory_order_acquire)) {
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    FARPROC entry = kernel ? GetProcAddress(kernel, "GetTickCount64") : nullptr;
    found.store(reinterpret_cast<TickCount64>(reinterpret_cast<void*>(entry)), std::memory_order_relaxed);
    looked_up.store(true, std::memory_order_release);
  }
  return found.load(std::memory_order_relaxed);
}

std::atomic<std::uint64_t> last_tick_count{0};

}  // namespace

extern "C" ULONGLONG WINAPI GetTickCount64() {
  if (const TickCount64 kernel = kernel_tick_count64()) return kernel();
  return korvane::winxp::extend_tick_count(last_tick_count, [] { return static_cast<std::uint32_t>(GetTickCount()); });
}

// Callers compiled against newer headers call through the import slot.
#if defined(__i386__)
#define KORVANE_IMPORT_SLOT "__imp__GetTickCount64@0"
#else
#define KORVANE_IMPORT_SLOT "__imp_GetTickCount64"
#endif
extern "C" __attribute__((used)) ULONGLONG(WINAPI* const tick_count64_import_slot)() __asm__(KORVANE_IMPORT_SLOT) =
    GetTickCount64;
