#pragma once
// The open-file dialog of the dialogs' file-dialog control.
#include <windows.h>

#include <string>
#include <string_view>

namespace korvane::win32::kit {

// Asks for one existing file. `filter` holds "label|pattern" pairs joined by
// "|". Returns the chosen path, or the empty text when the user cancels.
std::string open_file_dialog(HWND owner, std::string_view filter, std::string_view initial_folder);

}  // namespace korvane::win32::kit
