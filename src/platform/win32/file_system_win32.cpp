#include "platform/win32/file_system_win32.h"

#include <windows.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {

bool Win32FileSystem::file_exists(const std::string& path) const {
  return GetFileAttributesW(to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32FileSystem::create_directory(const std::string& path) {
  return CreateDirectoryW(to_wide(path).c_str(), nullptr) != 0;
}

}  // namespace korvane::win32
