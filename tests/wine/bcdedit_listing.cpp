// Stands in for bcdedit.exe in the Windows-side tests: prints one of the
// test listings, byte for byte, chosen by its first argument or else by the
// variable KORVANE_BCDEDIT_LISTING: bios, uefi, capital, unterminated,
// denied (on standard error), long (the BIOS listing forty times), slow (the
// BIOS listing after 300 ms) or none. Anything else prints "SHADOW".
#include <windows.h>

#include <string>
#include <string_view>

#include "checks/bcdedit_listings.h"

namespace {

void print(DWORD stream, std::string_view bytes) {
  DWORD written = 0;
  WriteFile(GetStdHandle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace korvane::test_listings;
  wchar_t chosen[64] = {};
  std::wstring kind = argc > 1 ? argv[1]
                      : GetEnvironmentVariableW(L"KORVANE_BCDEDIT_LISTING", chosen, 64) ? chosen
                                                                                         : L"bios";
  if (kind == L"bios") print(STD_OUTPUT_HANDLE, kBios);
  else if (kind == L"uefi") print(STD_OUTPUT_HANDLE, kUefi);
  else if (kind == L"capital") print(STD_OUTPUT_HANDLE, kCapitalSystem32);
  else if (kind == L"unterminated") print(STD_OUTPUT_HANDLE, kUnterminated);
  else if (kind == L"denied") print(STD_ERROR_HANDLE, kAccessDenied);
  else if (kind == L"long") {
    for (int i = 0; i < 40; ++i) print(STD_OUTPUT_HANDLE, kBios);
  } else if (kind == L"slow") {
    Sleep(300);
    print(STD_OUTPUT_HANDLE, kBios);
  } else if (kind != L"none") {
    print(STD_OUTPUT_HANDLE, "SHADOW\r\n");
  }
  return 0;
}
