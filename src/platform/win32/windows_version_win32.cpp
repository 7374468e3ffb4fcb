/*
 * Gathers what Windows reports about itself. This covers the compatibility-shaped record from
 * GetVersionExW, the processor architecture, the process bitness, and the unshimmed version and
 * product type from ntdll. Entries that may be absent are looked up at run time through
 * system_entry. An absent entry leaves its fact at the value already set.
 */
#include "platform/win32/windows_version_win32.h"

#include <windows.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {
namespace {

// Entries that older Windows lack or that have no import library entry:
// bound on use, so that the program still loads where they are missing.
template <typename Fn>
Fn system_entry(const wchar_t* module_name, const char* name) {
  // ntdll and kernel32 are loaded in every process, so finding them needs no LoadLibrary and no
  // matching FreeLibrary.
  HMODULE module = GetModuleHandleW(module_name);
  // The cast goes through void* to turn the FARPROC into the requested function type. A missing
  // module or name yields nullptr, which each caller tests before calling.
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

using RtlGetNtVersionNumbersFn = void(WINAPI*)(DWORD*, DWORD*, DWORD*);
using RtlGetProductInfoFn = BOOLEAN(WINAPI*)(ULONG, ULONG, ULONG, ULONG, PULONG);
using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);

}  // namespace

std::optional<platform::WindowsFacts> Win32WindowsVersion::windows_facts() {
  OSVERSIONINFOEXW record{};
  record.dwOSVersionInfoSize = sizeof(record);
  // Giving the size of the EX record makes the call fill the suite mask and product type too. A
  // failure here gives no facts at all.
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

  // The true version starts as the reported one, so it is still filled where
  // RtlGetNtVersionNumbers is missing.
  facts.true_major = facts.major;
  facts.true_minor = facts.minor;
  facts.true_build = facts.build;
  if (const auto numbers = system_entry<RtlGetNtVersionNumbersFn>(L"ntdll.dll", "RtlGetNtVersionNumbers")) {
    DWORD major = 0, minor = 0, build = 0;
    numbers(&major, &minor, &build);
    facts.true_major = major;
    facts.true_minor = minor;
    facts.true_build = build;
  }

  if (facts.true_major == 5 && facts.true_minor == 2) facts.server_r2 = GetSystemMetrics(SM_SERVERR2) != 0;
  if (facts.true_major > 5) {
    if (const auto product_info = system_entry<RtlGetProductInfoFn>(L"ntdll.dll", "RtlGetProductInfo")) {
      ULONG type = 0;
      // The service pack is given as 0.0. The call's result is not checked, so type stays 0 unless
      // the call writes it.
      product_info(facts.true_major, facts.true_minor, 0, 0, &type);
      facts.product_info = type;
    }
  }
  return facts;
}

std::uint32_t Win32WindowsVersion::reported_version() { return GetVersion(); }

platform::ProcessBitness Win32WindowsVersion::process_bitness() {
  BOOL wow64 = FALSE;  // no IsWow64Process (Windows 2000, XP before SP2): no WOW64 either
  if (const auto is_wow64 = system_entry<IsWow64ProcessFn>(L"kernel32.dll", "IsWow64Process")) {
    is_wow64(GetCurrentProcess(), &wow64);
  }
  // A 64-bit build gives process_is_64_bit true and wow64 false. A 32-bit build on 64-bit Windows
  // gives the reverse. Either way windows_is_64_bit is true.
  return {.wow64 = wow64 != FALSE, .process_is_64_bit = sizeof(void*) == 8};
}

}  // namespace korvane::win32
