/*
 * Reads one text value from a key under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER and returns it as
 * UTF-8. A missing key, a missing value, a value of another type or a failed read each give an
 * empty string. REG_EXPAND_SZ text comes back unexpanded. The first query asks only for the size;
 * the second fills a buffer made from that size.
 */
#include "platform/win32/registry_win32.h"

#include <windows.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {

std::string Win32Registry::read_registry_text(platform::RegistryRoot root, const std::string& key,
                                              const std::string& value_name) {
  HKEY opened = nullptr;
  const HKEY base = root == platform::RegistryRoot::local_machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  if (RegOpenKeyExW(base, to_wide(key).c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return {};

  const std::wstring name = to_wide(value_name);
  DWORD type = 0, size = 0;
  std::wstring text;
  if (RegQueryValueExW(opened, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // One extra wide character keeps a NUL at the end even when the stored text has none. For
    // example, 10 bytes become 5 + 1 = 6 characters.
    text.resize(size / sizeof(wchar_t) + 1);
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegQueryValueExW(opened, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS) {
      text.clear();
    }
  }
  RegCloseKey(opened);
  // The stored text may or may not end in its NUL.
  text.resize(std::wcslen(text.c_str()));
  // The text was cut at its first NUL, so anything stored after it is dropped.
  return to_utf8(text);
}

}  // namespace korvane::win32
