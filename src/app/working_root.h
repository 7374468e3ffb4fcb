#pragma once
#include <string>
#include <string_view>

#include "platform/drives.h"
#include "platform/file_system.h"

namespace korvane::app {

// Picks "X:\tesmo" on D: to Z:: an existing tesmo first, else the first drive
// with 5 GiB free (where tesmo and its backup folder are created), else the
// first letter from D: on, uncreated. The drive that holds Windows
// (`system_drive`, "X:\"; C: whatever it says) is never taken: a reinstall
// overwrites it.
std::string choose_working_root(platform::FileSystem& files, const platform::Drives& drives,
                                std::string_view system_drive);

}  // namespace korvane::app
