#include "platform/win32/windows_version_win32.h"

#include <windows.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {
namespace {

// ntdll entries without an import library entry everywhere: bound on use.
template <typename Fn>
Fn ntdll_entry(const char* name) {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(ntdll, name))) : nullptr;
}

using RtlGetNtVersionNumbersFn = void(WINAPI*)(DWORD*, DWORD*, DWORD*);
using RtlGetProductInfoFn = BOOLEAN(WINAPI*)(ULONG, ULONG, ULONG, ULONG, PULONG);

}  // namespace

std::optional<platform::WindowsFacts> Win32WindowsVersion::windows_facts() {
  OSVERSIONINFOEXW record{};
  record.dwOSVersionInfoSize = sizeof(record);
  if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&record))) return std::nullopt;

  platform::WindowsFacts facts;
  facts.major = record.dwMajorVersion;
  facts.minor = record.dwMinorVersion;
  facts.build = record.dwBuildNumber;
  facts.service_pack = to_utf8(record.szCSDVersion);
  facts.suite_mask = record.wSuiteMask;
  facts.product_type = record.wProductType;

  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  facts.processor_architecture = system.wProcessorArchitecture;
  facts.bitness = process_bitness();

  facts.true_major = facts.major;
  facts.true_minor = facts.minor;
  facts.true_build = facts.build;
  if (const auto numbers = ntdll_entry<RtlGetNtVersionNumbersFn>("RtlGetNtVersionNumbers")) {
    DWORD major = 0, minor = 0, build = 0;
    numbers(&major, &minor, &build);
    facts.true_major = major;
    facts.true_minor = minor;
    facts.true_build = build;
  }

  if (facts.true_major == 5 && facts.true_minor == 2) facts.server_r2 = GetSystemMetrics(SM_SERVERR2) != 0;
  if (facts.true_major > 5) {
    if (const auto product_info = ntdll_entry<RtlGetProductInfoFn>("RtlGetProductInfo")) {
      ULONG type = 0;
      product_info(facts.true_major, facts.true_minor, 0, 0, &type);
      facts.product_info = type;
    }
  }
  return facts;
}

std::uint32_t Win32WindowsVersion::reported_version() { return GetVersion(); }

platform::ProcessBitness Win32WindowsVersion::process_bitness() {
  BOOL wow64 = FALSE;
  IsWow64Process(GetCurrentProcess(), &wow64);
  return {.wow64 = wow64 != FALSE, .process_is_64_bit = sizeof(void*) == 8};
}

}  // namespace korvane::win32
