// The engine's few file operations, with one implementation per system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace xldl {

// A file written at arbitrary offsets by several threads at once.
class DataFile {
 public:
  // Opens or creates the file; `truncate` empties an existing one.
  static std::unique_ptr<DataFile> open(const std::filesystem::path& path, bool truncate);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Writes every byte or fails (disk full, file too large).
  bool write_at(int64_t offset, const uint8_t* data, size_t size);
  // Sets the length and claims the space where the system can, so that a
  // full disk shows now rather than in the middle of the download.
  bool reserve(int64_t size);
  // Pushes written data to the disk before the state that records it.
  bool flush();
  int64_t size() const;  // -1 when unknown

 private:
  explicit DataFile(intptr_t handle) : handle_(handle) {}
  intptr_t handle_;
};

// Writes a temporary file beside `path`, pushes it to disk and puts it in
// place of `path` in one step.
bool write_file_atomically(const std::filesystem::path& path, std::string_view content);

// Renames `from` to `to`, replacing `to`, durably.
bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

std::optional<std::string> read_small_file(const std::filesystem::path& path, size_t max_size);

}  // namespace xldl
