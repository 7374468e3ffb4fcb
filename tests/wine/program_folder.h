#pragma once
// The program's folder on D: for tests that put a stand-in there, and the
// way to reach the stand-ins built beside this test program.
#include <windows.h>

#include <string>

#include "platform/win32/shell_win32.h"
#include "platform/win32/utf.h"

namespace korvane::win32 {

// The program's folder on D:, where a bare "bcdedit" finds its copy first.
class ShellWithProgramFolder : public Win32Shell {
 public:
  ShellWithProgramFolder() { CreateDirectoryW(L"D:\\Korvane", nullptr); }
  ~ShellWithProgramFolder() override { RemoveDirectoryW(L"D:\\Korvane"); }
  std::string run_directory() override { return "D:\\Korvane"; }
};

// A file of the build: Wine runs this test program from a host folder outside
// every drive, so it is reached through Wine's \\?\unix\ form.
inline std::wstring build_file(const char* host_path) {
  std::wstring path = L"\\\\?\\unix" + to_wide(host_path);
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

}  // namespace korvane::win32
