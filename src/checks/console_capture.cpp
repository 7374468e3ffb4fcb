/*
 * Builds a command line for the system folder's cmd.exe and runs it through the process port,
 * handling window events while it waits. It then reads the bcdedit listing to tell an EFI boot.
 */
#include "checks/console_capture.h"

#include "catalog/text_between.h"
#include "reinstall/bcdedit_tool.h"

namespace korvane::checks {

std::string console_command_line(const std::string& system_folder, std::string_view command) {
  if (system_folder.empty()) return {};
  return "\"" + system_folder + "cmd.exe\" /c " + std::string(command);
}

std::string run_console_capture(app::App& app, std::string_view command) {
  const std::string line =
      console_command_line(app.ports.shell.special_folder_path(platform::SpecialFolder::system), command);
  if (line.empty()) return {};
  return app.ports.processes.run_console_capture(line, [&app] { app.ports.ui.process_events(); });
}

bool listing_shows_efi_loader(std::string_view listing) {
  const std::string extension = catalog::text_between(listing, "system32\\winload.", "\r\n");
  // A line ending winload.efi yields "efi"; a mixed case such as "Efi" does not count.
  return extension == "efi" || extension == "EFI";
}

bool detect_uefi_boot(app::App& app) {
  // A bare "bcdedit" finds the program's own copy in the current folder first.
  reinstall::ensure_bcdedit_tool(app.ports);
  return listing_shows_efi_loader(run_console_capture(app, "bcdedit"));
}

}  // namespace korvane::checks
