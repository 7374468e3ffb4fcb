/*
 * Declares the Windows shell implementation of platform::Shell and module_path, the running
 * program's full file path. run_directory and executable_name split that path at its last
 * backslash.
 */
#pragma once
#include "platform/shell.h"

namespace korvane::win32 {

class Win32Shell : public platform::Shell {
 public:
  void open_url(const std::string& address) override;
  void shell_execute(const std::string& path) override;
  std::string special_folder_path(platform::SpecialFolder folder) override;
  std::string run_directory() override;
  std::string executable_name() override;
  bool create_shortcut(const std::string& link_path, const std::string& target) override;
};

// The program file's full path.
std::wstring module_path();

}  // namespace korvane::win32
