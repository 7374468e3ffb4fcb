#pragma once
// The program's own bcdedit.exe, kept in its folder where a bare "bcdedit"
// command line finds it first.
#include <string>

#include "app/app.h"

namespace korvane::reinstall {

// Gives an existing file the attributes read-only, hidden and system.
bool set_hidden_system_readonly(platform::FileSystem& files, const std::string& path);

// Where Windows keeps its own bcdedit.exe as this process sees it: a 32-bit
// process on 64-bit Windows reaches the native System32 through Sysnative.
std::string windows_bcdedit_path(app::Ports& ports);

// Makes sure the program's folder holds bcdedit.exe. A copy already there is
// used unchanged; otherwise the build's carried copy is written, or else
// Windows' own is copied, and the new file is marked read-only, hidden and
// system. False when no copy is there afterwards.
bool ensure_bcdedit_tool(app::Ports& ports);

}  // namespace korvane::reinstall
