/*
 * Existence checks, folder creation, listing and identity for Win32FileSystem, all through wide
 * paths from to_wide_path. list_folder returns every entry the search reports, which may include
 * "." and "..", and folder_identity turns a folder into a key shared by every path to that folder.
 */
#include "platform/win32/file_system_win32.h"

#include <windows.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {

// Any path with readable attributes counts, folders included.
bool Win32FileSystem::file_exists(const std::string& path) const {
  return GetFileAttributesW(to_wide_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Creates only the last level; it fails when the folder already exists or its parent is missing.
bool Win32FileSystem::create_directory(const std::string& path) {
  return CreateDirectoryW(to_wide_path(path).c_str(), nullptr) != 0;
}

std::optional<std::vector<platform::FolderEntry>> Win32FileSystem::list_folder(const std::string& folder) const {
  std::string pattern = folder;
  // "D:\Data" and "D:\Data\" both become "D:\Data\*.*".
  if (!pattern.ends_with('\\')) pattern += '\\';
  pattern += "*.*";
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(to_wide_path(pattern).c_str(), &found);
  // nullopt means the folder could not be searched; the list is never empty, since the first match
  // is always stored.
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<platform::FolderEntry> entries;
  do {
    entries.push_back({to_utf8(found.cFileName), found.dwFileAttributes});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return entries;
}

// The volume's serial number and the folder's file index, which every
// junction and link to the folder shares.
std::optional<std::string> Win32FileSystem::folder_identity(const std::string& folder) const {
  // Access 0 with FILE_FLAG_BACKUP_SEMANTICS opens a folder only to read its information.
  const HANDLE handle = CreateFileW(to_wide_path(folder).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!known) return std::nullopt;
  // Serial 1234 with index high 1 and low 5 gives "1234:4294967301".
  return std::to_string(info.dwVolumeSerialNumber) + ":" +
         std::to_string((static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

}  // namespace korvane::win32
