// Stands in for bcdedit.exe in the Windows-side tests and in the demo build:
// appends its whole command line, as UTF-8, to the file KORVANE_BCDEDIT_RECORD
// names, or else to bcdedit-record.txt beside itself. It changes no boot
// configuration and prints nothing.
//
// A scenario steers later runs through bcdedit-control.txt beside the
// record (UTF-8, one instruction a line), so that one prefix serves several
// cases:
//   delay MS      each run takes MS milliseconds after recording itself
//   fail TEXT     a run whose command line holds TEXT exits with 1
//   close TITLE   each run first notes in bcdedit-windows.txt whether the
//                 window titled TITLE is there ("open" or "gone"), then
//                 posts it a close request as its close box does
//   vanish TEXT   a run whose command line holds TEXT takes its own file
//                 away, as a security program might, so that later runs
//                 cannot start: renamed to bcdedit.exe.gone, since Windows
//                 lets the file of a running program be renamed but not
//                 deleted
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::wstring record_path() {
  wchar_t path[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"KORVANE_BCDEDIT_RECORD", path, MAX_PATH)) return path;
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return {};
  std::wstring beside(path, length);
  return beside.substr(0, beside.find_last_of(L'\\') + 1) + L"bcdedit-record.txt";
}

std::wstring beside_record(const std::wstring& record, const wchar_t* name) {
  return record.substr(0, record.find_last_of(L'\\') + 1) + name;
}

std::string to_utf8(const std::wstring& wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::wstring to_wide(const std::string& utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

bool append(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return true;
}

// The control file's lines as wide texts without their line ends; none when it is missing.
std::vector<std::wstring> control_lines(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(to_wide(line));
    start = end + 1;
  }
  return lines;
}

void take_own_file_away() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return;
  const std::wstring own(path, length);
  MoveFileExW(own.c_str(), (own + L".gone").c_str(), MOVEFILE_REPLACE_EXISTING);
}

bool starts_with(const std::wstring& text, const wchar_t* prefix, std::wstring& rest) {
  const std::wstring head(prefix);
  if (text.compare(0, head.size(), head) != 0) return false;
  rest = text.substr(head.size());
  return true;
}

}  // namespace

int wmain() {
  const std::wstring record = record_path();
  if (record.empty()) return 2;
  const std::wstring line = GetCommandLineW();
  if (!append(record, to_utf8(line) + '\n')) return 3;

  int exit_code = 0;
  for (const std::wstring& instruction : control_lines(beside_record(record, L"bcdedit-control.txt"))) {
    std::wstring argument;
    if (starts_with(instruction, L"delay ", argument)) {
      Sleep(static_cast<DWORD>(_wtoi(argument.c_str())));
    } else if (starts_with(instruction, L"fail ", argument)) {
      if (line.find(argument) != std::wstring::npos) exit_code = 1;
    } else if (starts_with(instruction, L"close ", argument)) {
      HWND window = FindWindowW(nullptr, argument.c_str());
      append(beside_record(record, L"bcdedit-windows.txt"), window ? "open\n" : "gone\n");
      if (window) PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (starts_with(instruction, L"vanish ", argument)) {
      if (line.find(argument) != std::wstring::npos) take_own_file_away();
    }
  }
  return exit_code;
}
