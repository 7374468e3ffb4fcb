/*
 * Converts between the program's UTF-8 strings and the UTF-16 the Win32 API takes. Each conversion
 * asks the system for the output length first, then fills a string of exactly that size.
 * to_wide_path builds on to_wide and adds the long-path prefix.
 */
#include "platform/win32/utf.h"

#include <windows.h>

namespace korvane::win32 {

std::wstring to_wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string to_utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::wstring to_wide_path(std::string_view utf8) {
  std::wstring path = to_wide(utf8);
  constexpr std::size_t kLongestPlainFolder = MAX_PATH - 12;
  // MAX_PATH is 260, so the limit is 248. A 250-character "C:\..." path becomes "\\?\C:\...",
  // while one of 247 characters stays plain. A path that already has the prefix comes back
  // unchanged.
  if (path.size() < kLongestPlainFolder || path.starts_with(L"\\\\?\\")) return path;
  const bool drive_absolute = path.size() > 2 && path[1] == L':' && path[2] == L'\\';
  if (drive_absolute) return L"\\\\?\\" + path;
  // A UNC path "\\server\share\..." loses its two leading backslashes and keeps the rest after
  // "\\?\UNC\".
  if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
  // Relative and other forms come back unchanged, whatever their length.
  return path;
}

}  // namespace korvane::win32
