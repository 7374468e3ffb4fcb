/*
 * Turns Windows drives into Ghost's "disk:partition" references, builds the three Ghost command
 * lines from them and writes the chosen line to the DOS batch file. Every line is built fresh from
 * the working root in app state and the system drive the shell reports. Each reference costs one
 * device-number query. Nothing here checks that a line fits DOS or GBK; the write step only
 * converts, writes, or deletes the file on failure.
 */
#include "reinstall/ghost_lines.h"

#include <limits>
#include <optional>

#include "sysinfo/machine_facts.h"

namespace korvane::reinstall {
namespace {

// path_tail keeps at most this many bytes after the drive's "X:".
constexpr std::size_t kMaxTailLength = 9999;
// Ghost's numbers are 32-bit: a number Windows gives past this one is no number at all.
constexpr std::uint32_t kLargestNumber = std::numeric_limits<std::int32_t>::max();

using DeviceNumber = std::optional<platform::StorageDeviceNumber>;

// Only the first character is passed on, so "D:\tesmo" and "D" ask about the same drive; an empty
// text gets nullopt without asking.
DeviceNumber device_number_of(platform::Volumes& volumes, std::string_view drive) {
  if (drive.empty()) return std::nullopt;
  return volumes.storage_device_number(drive.front());
}

std::int32_t disk_number(const DeviceNumber& number) {
  // The check is >= because one is added: device 0 gives disk 1, and a device number equal to the
  // int32 maximum gives -1 instead of overflowing.
  if (!number || number->device_number >= kLargestNumber) return -1;  // one more must fit
  return static_cast<std::int32_t>(number->device_number + 1);
}

std::int32_t partition_number(const DeviceNumber& number) {
  // No increment here, so the maximum itself still fits and only larger values give -1.
  if (!number || number->partition_number > kLargestNumber) return -1;
  return static_cast<std::int32_t>(number->partition_number);
}

// "D:P" of the drive that holds `path`, from one device-number query.
std::string partition_ref(platform::Volumes& volumes, std::string_view path) {
  const DeviceNumber number = device_number_of(volumes, path);
  // A drive that does not answer gives "-1:-1", since both helpers see the same nullopt.
  return std::to_string(disk_number(number)) + ":" + std::to_string(partition_number(number));
}

// The path without its drive letter and colon: "\tesmo" for "D:\tesmo".
std::string path_tail(std::string_view path) {
  // The tail keeps its leading backslash, so "D:\tesmo" yields "\tesmo" and the image becomes
  // "\tesmo\<section>.gho"; "D:" or shorter gives an empty tail.
  return path.size() > 2 ? std::string(path.substr(2, kMaxTailLength)) : std::string();
}

}  // namespace

std::int32_t drive_disk_number(platform::Volumes& volumes, std::string_view drive) {
  return disk_number(device_number_of(volumes, drive));
}

std::int32_t drive_partition_number(platform::Volumes& volumes, std::string_view drive) {
  return partition_number(device_number_of(volumes, drive));
}

std::string ghost_restore_line(app::App& app) { return catalog_restore_line(app, app.state.chosen_section); }

std::string catalog_restore_line(app::App& app, std::string_view section) {
  platform::Volumes& volumes = app.ports.volumes;
  const std::string& root = app.state.working_root;
  const std::string system = sysinfo::system_drive_root(app.ports.shell);
  // The destination disk is 1, the disk the BIOS started from.
  return "ghost.exe -clone,mode=pload,src=" + partition_ref(volumes, root) + path_tail(root) + "\\" +
         std::string(section) + ".gho:1,dst=1:" + std::to_string(drive_partition_number(volumes, system)) +
         " -fx -sure -rb";
}

std::string ghost_dump_line(app::App& app) {
  platform::Volumes& volumes = app.ports.volumes;
  const std::string& root = app.state.working_root;
  const std::string system = sysinfo::system_drive_root(app.ports.shell);
  // Example: C: as partition 2 of device 0 and a root of "D:\tesmo" on partition 3 of device 0
  // give "src=1:2,dst=1:3\tesmo\wkt.gho".
  return "ghost.exe -nousb -clone,mode=pdump,src=" + partition_ref(volumes, system) +
         ",dst=" + partition_ref(volumes, root) + path_tail(root) + "\\wkt.gho -sure -fro -rb -z";
}

std::string ghost_file_restore_line(app::App& app, std::string_view image_path) {
  platform::Volumes& volumes = app.ports.volumes;
  const std::string system = sysinfo::system_drive_root(app.ports.shell);
  // Unlike the catalogue line, the destination comes from the system drive's own disk number
  // rather than a fixed disk 1.
  return "ghost.exe -clone,mode=pload,src=" + partition_ref(volumes, image_path) + path_tail(image_path) +
         ":1,dst=" + partition_ref(volumes, system) + " -fx -sure -rb";
}

// Same path the dump line names, so the restore window finds what a backup saved.
std::string system_backup_image(const app::App& app) { return app.state.working_root + "\\wkt.gho"; }

std::string ghost_batch_path(platform::Shell& shell) { return sysinfo::system_drive_root(shell) + "ghostwj.bat"; }

bool write_ghost_batch(app::App& app, std::string_view line) {
  const std::string path = ghost_batch_path(app.ports.shell);
  // An earlier run's file marked read-only, hidden or system would refuse the new line.
  if (app.ports.files.file_exists(path)) app.ports.files.set_file_attributes(path, platform::file_attribute::archive);
  std::string gbk;
  // A failed conversion and a failed write both fall through to the delete.
  if (app.ports.codec.utf8_to_gbk(line, gbk) && app.ports.files.write_file(path, gbk)) return true;
  app.ports.files.delete_file(path);
  return false;
}

}  // namespace korvane::reinstall
