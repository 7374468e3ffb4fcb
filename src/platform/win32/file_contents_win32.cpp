// Whole-file reads and writes, copies, moves, deletion and attributes of Win32FileSystem.
#include <windows.h>

#include "platform/win32/file_system_win32.h"
#include "platform/win32/utf.h"

namespace korvane::win32 {
namespace {

// Closes the handle on every return path; the INVALID_HANDLE_VALUE from a failed open is left
// alone.
struct FileHandle {
  HANDLE handle;
  ~FileHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

// Reads and writes go in 1 MiB pieces because each ReadFile or WriteFile takes a DWORD length; a
// 3.5 MiB file takes four calls.
constexpr DWORD kChunk = 1 << 20;

// CopyFileEx progress routine: the callback data is the caller's std::function, run once per
// notification, and the copy always continues.
DWORD CALLBACK call_each_chunk(LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE,
                               LPVOID each_chunk) {
  (*static_cast<const std::function<void()>*>(each_chunk))();
  return PROGRESS_CONTINUE;
}

}  // namespace

std::optional<std::string> Win32FileSystem::read_file(const std::string& path) const {
  FileHandle file{CreateFileW(to_wide_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  LARGE_INTEGER size;
  // A file that cannot be opened or sized yields nullopt, never an empty string.
  if (file.handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(file.handle, &size)) return std::nullopt;
  // Sized from the length at open time; a 0-byte file skips the loop and returns an empty string.
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kChunk, bytes.size() - done));
    if (!ReadFile(file.handle, bytes.data() + done, want, &got, nullptr)) return std::nullopt;
    if (got == 0) break;  // the file shrank while we read
    done += got;
  }
  // Drops the unread tail when the file shrank during the read.
  bytes.resize(done);
  return bytes;
}

bool Win32FileSystem::write_file(const std::string& path, std::string_view bytes) {
  // CREATE_ALWAYS truncates an existing file, and share mode 0 keeps other openers out while it is
  // written.
  FileHandle file{CreateFileW(to_wide_path(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr)};
  if (file.handle == INVALID_HANDLE_VALUE) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD put = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kChunk, bytes.size() - done));
    // A zero-byte write counts as failure so the loop cannot spin; after any failure the file is
    // left partly written.
    if (!WriteFile(file.handle, bytes.data() + done, want, &put, nullptr) || put == 0) return false;
    done += put;
  }
  return true;
}

bool Win32FileSystem::copy_file(const std::string& from, const std::string& to) {
  // FALSE lets the copy overwrite an existing target.
  return CopyFileW(to_wide_path(from).c_str(), to_wide_path(to).c_str(), FALSE) != 0;
}

bool Win32FileSystem::copy_file_with_progress(const std::string& from, const std::string& to,
                                              const std::function<void()>& each_chunk) {
  // each_chunk must outlive the call; the const_cast only passes its address through the LPVOID.
  return CopyFileExW(to_wide_path(from).c_str(), to_wide_path(to).c_str(), call_each_chunk,
                     const_cast<std::function<void()>*>(&each_chunk), nullptr, 0) != 0;
}

bool Win32FileSystem::move_file_replacing(const std::string& from, const std::string& to) {
  // Replaces an existing target and returns only once the move has been flushed to disk.
  return MoveFileExW(to_wide_path(from).c_str(), to_wide_path(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool Win32FileSystem::delete_file(const std::string& path) { return DeleteFileW(to_wide_path(path).c_str()) != 0; }

// nullopt when the path does not exist or cannot be queried.
std::optional<std::uint32_t> Win32FileSystem::file_attributes(const std::string& path) const {
  const DWORD attributes = GetFileAttributesW(to_wide_path(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes;
}

bool Win32FileSystem::set_file_attributes(const std::string& path, std::uint32_t attributes) {
  return SetFileAttributesW(to_wide_path(path).c_str(), attributes) != 0;
}

}  // namespace korvane::win32
