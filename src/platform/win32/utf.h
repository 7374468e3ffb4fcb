#pragma once
// UTF-8 inside the program, UTF-16 at the Win32 API.
#include <string>
#include <string_view>

namespace korvane::win32 {

std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view wide);

// A path for the file functions. One too long for the plain form (MAX_PATH
// less room for an 8.3 name) goes in the "\\?\" form, which reaches past
// MAX_PATH; a shorter or relative path stays as it is.
std::wstring to_wide_path(std::string_view utf8);

}  // namespace korvane::win32
