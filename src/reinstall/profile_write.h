#pragma once
// Editing INI ("private profile") files the way WritePrivateProfileString
// does, over the file's own bytes: section and key names match without regard
// to ASCII case and surrounding blanks, the bytes of GBK characters as they
// are; every other line stays as it is.
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace korvane::reinstall {

// The file with key=value set in the section: an existing key's line is
// replaced in place, a new key follows the section's last line, a new section
// goes at the end of the file. What is added always starts on a line of its
// own: a line before it that ends in a bare CR or has no line end gets CRLF
// instead, and one that ends in LF alone keeps it.
std::string set_profile_value(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view value);

// Whether the section holds the key.
bool profile_has_key(std::string_view file, std::string_view section, std::string_view key);
// The key's value without surrounding blanks; nullopt when the section lacks the key.
std::optional<std::string> profile_value(std::string_view file, std::string_view section, std::string_view key);

// set_profile_value on a file on disk, which is created when missing. An
// existing file that cannot be read is left alone (false).
bool write_ini_value(platform::FileSystem& files, const std::string& path, std::string_view section,
                     std::string_view key, std::string_view value);

}  // namespace korvane::reinstall
