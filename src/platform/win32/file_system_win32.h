/*
 * Win32 implementation of platform::FileSystem, with its methods split between
 * file_system_win32.cpp and file_contents_win32.cpp. Failures come back as false or nullopt.
 */
#pragma once
#include "platform/file_system.h"

namespace korvane::win32 {

class Win32FileSystem : public platform::FileSystem {
 public:
  bool file_exists(const std::string& path) const override;
  bool create_directory(const std::string& path) override;
  std::optional<std::string> read_file(const std::string& path) const override;
  bool write_file(const std::string& path, std::string_view bytes) override;
  bool copy_file(const std::string& from, const std::string& to) override;
  // each_chunk runs on the calling thread at each progress notification of the copy.
  bool copy_file_with_progress(const std::string& from, const std::string& to,
                               const std::function<void()>& each_chunk) override;
  bool move_file_replacing(const std::string& from, const std::string& to) override;
  bool delete_file(const std::string& path) override;
  std::optional<std::uint32_t> file_attributes(const std::string& path) const override;
  bool set_file_attributes(const std::string& path, std::uint32_t attributes) override;
  std::optional<std::vector<platform::FolderEntry>> list_folder(const std::string& folder) const override;
  // A "serial:index" key, equal for every path that leads to the same folder.
  std::optional<std::string> folder_identity(const std::string& folder) const override;
};

}  // namespace korvane::win32
