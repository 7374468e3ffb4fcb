// Stands in for bcdedit.exe in the Windows-side tests and in the demo build:
// appends its whole command line, as UTF-8, to the file KORVANE_BCDEDIT_RECORD
// names, or else to bcdedit-record.txt beside itself. It changes no boot
// configuration and prints nothing.
#include <windows.h>

#include <string>

namespace {

std::wstring record_path() {
  wchar_t path[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"KORVANE_BCDEDIT_RECORD", path, MAX_PATH)) return path;
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return {};
  std::wstring beside(path, length);
  return beside.substr(0, beside.find_last_of(L'\\') + 1) + L"bcdedit-record.txt";
}

}  // namespace

int wmain() {
  const std::wstring record = record_path();
  if (record.empty()) return 2;
  const wchar_t* line = GetCommandLineW();
  const int length = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8.data(), length, nullptr, nullptr);
  utf8 += '\n';

  HANDLE file = CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
