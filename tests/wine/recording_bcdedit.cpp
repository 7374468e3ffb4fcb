// Stands in for bcdedit.exe in the Windows-side tests: appends its whole
// command line, as UTF-8, to the file KORVANE_BCDEDIT_RECORD names.
#include <windows.h>

#include <string>

int wmain() {
  wchar_t record[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"KORVANE_BCDEDIT_RECORD", record, MAX_PATH)) return 2;
  const wchar_t* line = GetCommandLineW();
  const int length = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8.data(), length, nullptr, nullptr);
  utf8 += '\n';

  HANDLE file = CreateFileW(record, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
