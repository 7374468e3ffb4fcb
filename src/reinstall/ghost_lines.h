#pragma once
// Ghost addresses partitions as disk:partition, counting disks from 1. These
// routines turn Windows drives into such references, build the three Ghost
// command lines and write the one-line batch file the DOS side runs.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/app.h"

namespace korvane::reinstall {

// For a text whose first character is a drive letter ("D:\"): Windows' device
// number of the drive's disk plus 1, or -1 when the drive does not answer or
// that number does not fit in 32 bits.
std::int32_t drive_disk_number(platform::Volumes& volumes, std::string_view drive);
// Windows' partition number of the drive on its disk, or -1 (likewise).
std::int32_t drive_partition_number(platform::Volumes& volumes, std::string_view drive);

// Restores the image of the chosen catalogue section from the working root
// onto the system partition.
std::string ghost_restore_line(app::App& app);
// The same line for the image of `section`.
std::string catalog_restore_line(app::App& app, std::string_view section);
// Saves the system partition into wkt.gho in the working root.
std::string ghost_dump_line(app::App& app);
// Restores the image file `image_path` onto the system partition.
std::string ghost_file_restore_line(app::App& app, std::string_view image_path);

// The system backup image Ghost writes from the dump line.
std::string system_backup_image(const app::App& app);

// ghostwj.bat at the system drive's root.
std::string ghost_batch_path(platform::Shell& shell);

// Replaces ghostwj.bat with exactly the line's GBK bytes, no line end,
// whatever attributes an earlier file had. A line
// GBK cannot carry is not written; so that no earlier line runs in its place,
// an existing ghostwj.bat is then deleted. False unless the line was written.
bool write_ghost_batch(app::App& app, std::string_view line);

}  // namespace korvane::reinstall
