#pragma once
#include <string>

#include "platform/drives.h"
#include "platform/file_system.h"

namespace korvane::app {

// Picks "X:\tesmo" on D: to Z:: an existing tesmo first, else the first drive
// with 5 GiB free (where tesmo and its backup folder are created), else
// "D:\tesmo" uncreated.
std::string choose_working_root(platform::FileSystem& files, const platform::Drives& drives);

}  // namespace korvane::app
