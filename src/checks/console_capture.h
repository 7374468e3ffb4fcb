#pragma once
// Running a console command hidden and reading what it prints; the UEFI test
// that reads bcdedit's listing that way.
#include <string>
#include <string_view>

#include "app/app.h"

namespace korvane::checks {

// The command line that runs `command` through the command interpreter of
// the Windows system folder `system_folder` ("C:\Windows\system32\"), named
// by its full path so that no cmd.exe in the current folder can stand in for
// it. Empty when the system folder is unknown.
std::string console_command_line(const std::string& system_folder, std::string_view command);

// Everything `command` writes to its standard output and error, once it has
// ended; the window stays responsive meanwhile. Empty when nothing was
// written or it could not be started.
std::string run_console_capture(app::App& app, std::string_view command);

// True when the first Windows loader path of a bcdedit listing ends in
// ".efi" or ".EFI" followed by a line break.
bool listing_shows_efi_loader(std::string_view listing);

// True when Windows was started through its EFI loader, as the program's
// own bcdedit lists it.
bool detect_uefi_boot(app::App& app);

}  // namespace korvane::checks
