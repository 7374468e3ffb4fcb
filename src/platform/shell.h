#pragma once
// The shell: web pages, folders, special folders and shortcuts.
#include <string>

namespace korvane::platform {

enum class SpecialFolder { my_documents, favorites, desktop, windows, system };

class Shell {
 public:
  virtual ~Shell() = default;

  // Opens an address in the default browser; the result is not reported.
  virtual void open_url(const std::string& address) = 0;
  // The shell's default verb on a path (a folder opens in Explorer).
  virtual void shell_execute(const std::string& path) = 0;
  // The folder's path ending in "\"; empty when it cannot be found.
  virtual std::string special_folder_path(SpecialFolder folder) = 0;
  // The program's folder, without a trailing "\".
  virtual std::string run_directory() = 0;
  // The program file's name, without its folder.
  virtual std::string executable_name() = 0;
  // Writes a shortcut at shortcut_file_path(link_path) to `target`,
  // overwriting one that is there.
  virtual bool create_shortcut(const std::string& link_path, const std::string& target) = 0;
};

// `link_path` with ".lnk" added when its file name has no ".".
inline std::string shortcut_file_path(std::string link_path) {
  const auto name_start = link_path.find_last_of('\\');
  if (link_path.find('.', name_start == std::string::npos ? 0 : name_start) == std::string::npos) link_path += ".lnk";
  return link_path;
}

}  // namespace korvane::platform
