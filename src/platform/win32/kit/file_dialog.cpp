/*
 * Shows the open-file dialog and returns the chosen path in UTF-8, or an empty string when the
 * user cancels or the dialog fails.
 */
#include "platform/win32/kit/file_dialog.h"

#include <commdlg.h>

#include "platform/win32/utf.h"

namespace korvane::win32::kit {

std::string open_file_dialog(HWND owner, std::string_view filter, std::string_view initial_folder) {
  // The dialog wants the pairs separated by NULs and ended by two.
  std::wstring filters = to_wide(filter);
  for (wchar_t& ch : filters)
    if (ch == L'|') ch = L'\0';
  // "Images|*.png" becomes "Images\0*.png\0\0" plus the string's own terminating NUL.
  filters.append(2, L'\0');
  const std::wstring folder = to_wide(initial_folder);
  wchar_t path[MAX_PATH * 4] = L"";

  OPENFILENAMEW request{sizeof request};
  request.hwndOwner = owner;
  request.lpstrFilter = filters.c_str();
  request.lpstrFile = path;
  request.nMaxFile = static_cast<DWORD>(std::size(path));
  request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  // OFN_NOCHANGEDIR leaves the process's current folder as it was after the dialog closes.
  request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
  return GetOpenFileNameW(&request) ? to_utf8(path) : std::string();
}

}  // namespace korvane::win32::kit
