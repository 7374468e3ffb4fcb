#pragma once
// The boot environment at the system drive's root: the DOS image, the
// GRUB4DOS loader, its menu, and the loader's boot-sector form for the Windows
// boot manager.
#include "app/app.h"
#include "sysinfo/os_codes.h"

namespace korvane::reinstall {

// Writes rdos.ima, grldr, menu.lst and, for the boot manager's road,
// grldr.mbr, replacing what is there. Writes nothing when the build lacks a
// boot file; false when any file could not be written.
bool write_boot_files(app::App& app, sysinfo::BootEntryRoad road);

}  // namespace korvane::reinstall
