/*
 * Writes the carried boot files to the system drive's root. It refuses before the first write if
 * the build lacks any required file, so a partial set is never started for that reason.
 */
#include "reinstall/boot_files.h"

#include <string>

#include "reinstall/boot_payload.h"
#include "sysinfo/machine_facts.h"

namespace korvane::reinstall {
namespace {

bool write_carried_file(app::App& app, std::string_view name) {
  const std::string path = sysinfo::system_drive_root(app.ports.shell) + std::string(name);
  const bool written = app.ports.files.write_file(path, app.ports.resources.resource(name));
  app.ports.ui.process_events();
  return written;
}

}  // namespace

bool write_boot_files(app::App& app, sysinfo::BootEntryRoad road) {
  if (!missing_boot_file(app.ports.resources).empty()) return false;
  bool all_written = write_carried_file(app, kRdosImage);
  // Each write is placed before the && so that one failure does not skip the remaining files. The
  // result is false if any single write failed.
  all_written = write_carried_file(app, kGrldr) && all_written;
  all_written = write_carried_file(app, kMenuLst) && all_written;
  if (road == sysinfo::BootEntryRoad::bcdedit)
    all_written = write_carried_file(app, kGrldrMbr) && all_written;
  return all_written;
}

}  // namespace korvane::reinstall
