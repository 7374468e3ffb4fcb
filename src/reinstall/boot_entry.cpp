#include "reinstall/boot_entry.h"

#include "reinstall/bcdedit_tool.h"
#include "reinstall/profile_write.h"
#include "sysinfo/machine_facts.h"

namespace korvane::reinstall {
namespace {

constexpr std::string_view kBootLoader = "boot loader";
constexpr std::string_view kOperatingSystems = "operating systems";

}  // namespace

std::array<std::string, 6> bcd_boot_entry_commands(std::string_view title, std::string_view system_folder) {
  const std::string id(kBootEntryId);
  return {
      "bcdedit /create  " + id + " /d \"" + std::string(title) + "\" /application BOOTSECTOR",
      "bcdedit /set " + id + " device partition=" + std::string(system_folder.substr(0, 2)),
      "bcdedit /set  " + id + "  path  \\grldr.mbr",
      "bcdedit /displayorder " + id + " /addlast",
      "bcdedit /bootsequence " + id,
      "bcdedit /timeout 5",
  };
}

bool add_bcd_boot_entry(app::App& app) {
  app::Ports& ports = app.ports;
  ensure_bcdedit_tool(ports);
  ports.ui.process_events();

  const auto commands = bcd_boot_entry_commands(
      app.state.boot_entry_title, ports.shell.special_folder_path(platform::SpecialFolder::system));
  const auto keep_window_alive = [&ports] { ports.ui.process_events(); };
  bool all_started = true;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (!ports.processes.run_hidden_and_wait(commands[i], keep_window_alive)) all_started = false;
    if (i + 1 < commands.size()) ports.ui.process_events();
  }
  return all_started;
}

bool add_boot_ini_entry(app::App& app) {
  app::Ports& ports = app.ports;
  platform::FileSystem& files = ports.files;
  const std::string root = sysinfo::system_drive_root(ports.shell);
  const std::string ini = root + "boot.ini";
  const std::string bak = root + "boot.bak";
  const std::string entry = root + "grldr";

  // Read-only, hidden and system would refuse the writes.
  files.set_file_attributes(ini, platform::file_attribute::archive);
  ports.ui.process_events();

  if (files.file_exists(ini)) {
    const std::optional<std::string> current = files.read_file(ini);
    if (!current) return false;
    const bool changed_by_earlier_run = profile_has_key(*current, kOperatingSystems, entry);
    if (!(changed_by_earlier_run && files.file_exists(bak)) && !files.copy_file(ini, bak)) return false;
  }
  ports.ui.process_events();

  std::string title;
  ports.codec.utf8_to_gbk("\"" + app.state.boot_entry_title + "\"", title);
  bool changed = write_ini_value(files, ini, kBootLoader, "timeout", "5");
  ports.ui.process_events();
  changed = write_ini_value(files, ini, kOperatingSystems, entry, title) && changed;
  ports.ui.process_events();
  changed = write_ini_value(files, ini, kBootLoader, "default", entry) && changed;
  return changed;
}

}  // namespace korvane::reinstall
