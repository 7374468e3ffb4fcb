// The engine's file operations on Windows.
#include <windows.h>

#include <algorithm>

#include "file_io.h"

namespace xldl {
namespace {

HANDLE as_handle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

bool write_all(HANDLE file, const uint8_t* data, size_t size, int64_t offset) {
  while (size > 0) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    DWORD written = 0;
    if (!WriteFile(file, data, piece, &written, &at) || written == 0) return false;
    data += written;
    size -= written;
    offset += written;
  }
  return true;
}

}  // namespace

std::unique_ptr<DataFile> DataFile::open(const std::filesystem::path& path, bool truncate) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  truncate ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<DataFile>(new DataFile(reinterpret_cast<intptr_t>(file)));
}

DataFile::~DataFile() { CloseHandle(as_handle(handle_)); }

bool DataFile::write_at(int64_t offset, const uint8_t* data, size_t size) {
  return write_all(as_handle(handle_), data, size, offset);
}

bool DataFile::reserve(int64_t size) {
  // Setting the end of file allocates the clusters on NTFS, so a full disk
  // fails here. The gap is zero-filled lazily; SetFileValidData is avoided
  // because it would expose whatever the disk held before.
  // Writes give their offsets, so moving the file pointer disturbs none;
  // the length is set before any connection writes.
  LARGE_INTEGER end{};
  end.QuadPart = size;
  return SetFilePointerEx(as_handle(handle_), end, nullptr, FILE_BEGIN) && SetEndOfFile(as_handle(handle_));
}

bool DataFile::flush() { return FlushFileBuffers(as_handle(handle_)) != 0; }

int64_t DataFile::size() const {
  LARGE_INTEGER size{};
  return GetFileSizeEx(as_handle(handle_), &size) ? size.QuadPart : -1;
}

bool write_file_atomically(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  const HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = write_all(file, reinterpret_cast<const uint8_t*>(content.data()), content.size(), 0);
  ok = ok && FlushFileBuffers(file);
  CloseHandle(file);
  if (!ok || !replace_file(temp, path)) {
    DeleteFileW(temp.c_str());
    return false;
  }
  return true;
}

bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  // A virus scanner or indexer may hold a file it just saw for a moment.
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    if (attempt == 9 || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)) return false;
    Sleep(100);
  }
}

std::optional<std::string> read_small_file(const std::filesystem::path& path, size_t max_size) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string out;
  char buffer[4096];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr) || out.size() + read > max_size) {
      CloseHandle(file);
      return std::nullopt;
    }
    if (read == 0) break;
    out.append(buffer, read);
  }
  CloseHandle(file);
  return out;
}

}  // namespace xldl
