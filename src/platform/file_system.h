#pragma once
// Files and folders of the machine. Paths are UTF-8 Windows paths ("D:\tesmo").
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::platform {

// The Windows FILE_ATTRIBUTE_* bits.
namespace file_attribute {
inline constexpr std::uint32_t read_only = 0x01;
inline constexpr std::uint32_t hidden = 0x02;
inline constexpr std::uint32_t system = 0x04;
inline constexpr std::uint32_t directory = 0x10;
inline constexpr std::uint32_t archive = 0x20;
inline constexpr std::uint32_t normal = 0x80;  // none of the others; given alone
inline constexpr std::uint32_t reparse_point = 0x400;
}  // namespace file_attribute

// One entry of a folder as the system's search gives it: the long name and the attribute bits.
struct FolderEntry {
  std::string name;
  std::uint32_t attributes = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // True when a file or a folder of that name exists.
  virtual bool file_exists(const std::string& path) const = 0;
  // Creates one folder level; false when it could not be created.
  virtual bool create_directory(const std::string& path) = 0;

  // The whole content of a file; nullopt when it cannot be read.
  virtual std::optional<std::string> read_file(const std::string& path) const = 0;
  // Creates or truncates the file and writes exactly `bytes`. False on any
  // failure; a read-only, hidden or system file is not replaced.
  virtual bool write_file(const std::string& path, std::string_view bytes) = 0;
  // Copies a file with its attributes, replacing an existing `to` unless that
  // one is read-only or hidden.
  virtual bool copy_file(const std::string& from, const std::string& to) = 0;
  // As copy_file, calling `each_chunk` on this thread as the copy goes on, so
  // that a long copy on the window thread can keep the windows alive.
  virtual bool copy_file_with_progress(const std::string& from, const std::string& to,
                                       const std::function<void()>& each_chunk) = 0;
  // Moves the file `from` onto `to` on the same volume, replacing a `to` that
  // is not read-only, and returns once the change is on the disk: whenever the
  // program ends, `to` is either the old file or the new one, whole.
  virtual bool move_file_replacing(const std::string& from, const std::string& to) = 0;
  // Deletes a file; false when it is absent, read-only or cannot be deleted.
  virtual bool delete_file(const std::string& path) = 0;
  // The attribute bits of a file or folder; nullopt when it does not exist.
  virtual std::optional<std::uint32_t> file_attributes(const std::string& path) const = 0;
  virtual bool set_file_attributes(const std::string& path, std::uint32_t attributes) = 0;

  // Every entry of a folder, "." and ".." included, in the search's own order;
  // nullopt when the folder cannot be searched.
  virtual std::optional<std::vector<FolderEntry>> list_folder(const std::string& folder) const = 0;
  // A text that names the folder itself, the same whichever junction or link
  // leads to it; nullopt when the folder cannot be opened. A file system
  // without file indexes may give every folder the same one.
  virtual std::optional<std::string> folder_identity(const std::string& folder) const = 0;
};

}  // namespace korvane::platform
