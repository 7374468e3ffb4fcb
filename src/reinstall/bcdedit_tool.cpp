/*
 * Places a bcdedit.exe in the program's folder. A file already there wins; otherwise the copy
 * carried as a resource is used, and failing that, Windows' own copy from the path this process's
 * bitness calls for. A newly placed file is then marked read-only, hidden and system.
 */
#include "reinstall/bcdedit_tool.h"

#include "reinstall/boot_payload.h"

namespace korvane::reinstall {

bool set_hidden_system_readonly(platform::FileSystem& files, const std::string& path) {
  using namespace platform::file_attribute;
  // A path whose attributes cannot be read returns false before anything is changed.
  if (!files.file_attributes(path)) return false;
  return files.set_file_attributes(path, read_only | hidden | system);
}

std::string windows_bcdedit_path(app::Ports& ports) {
  if (ports.windows_version.process_bitness().wow64) {
    // System32 is redirected to SysWOW64 for this process, and that has no bcdedit.
    return ports.shell.special_folder_path(platform::SpecialFolder::windows) + "Sysnative\\bcdedit.exe";
  }
  return ports.shell.special_folder_path(platform::SpecialFolder::system) + "bcdedit.exe";
}

bool ensure_bcdedit_tool(app::Ports& ports) {
  const std::string path = ports.shell.run_directory() + "\\bcdedit.exe";
  if (ports.files.file_exists(path)) return true;

  const std::string_view carried = ports.resources.resource(kBcdeditExe);
  const bool placed = carried.empty() ? ports.files.copy_file(windows_bcdedit_path(ports), path)
                                      : ports.files.write_file(path, carried);
  if (!placed) return false;
  // The attribute result is ignored, because the file is already in place, which is all the caller
  // needs.
  set_hidden_system_readonly(ports.files, path);
  return true;
}

}  // namespace korvane::reinstall
