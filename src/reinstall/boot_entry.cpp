#include "reinstall/boot_entry.h"

#include "catalog/text_ops.h"
#include "reinstall/bcdedit_tool.h"
#include "reinstall/profile_write.h"
#include "sysinfo/machine_facts.h"

namespace korvane::reinstall {
namespace {

constexpr std::string_view kBootLoader = "boot loader";
constexpr std::string_view kOperatingSystems = "operating systems";
// The commands that point the entry at grldr.mbr and put it in line for the
// next start: /create fails harmlessly when an earlier run made the entry, and
// the menu's time-out is not the entry's.
constexpr std::size_t kFirstRequiredCommand = 1, kNextStartCommand = 4;

// boot.ini with grldr as the default entry and a 5-second menu.
std::string with_grldr_entry(std::string_view file, std::string_view entry, std::string_view quoted_title) {
  std::string out = set_profile_value(file, kBootLoader, "timeout", "5");
  out = set_profile_value(out, kOperatingSystems, entry, quoted_title);
  return set_profile_value(out, kBootLoader, "default", entry);
}

// Whether an earlier run changed boot.ini: it holds our entry or starts grldr by default.
bool carries_grldr_entry(std::string_view file, std::string_view entry) {
  if (profile_has_key(file, kOperatingSystems, entry)) return true;
  const std::optional<std::string> default_entry = profile_value(file, kBootLoader, "default");
  return default_entry && catalog::to_ascii_lower(*default_entry) == catalog::to_ascii_lower(entry);
}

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
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const std::optional<std::uint32_t> exit_code = ports.processes.run_hidden_and_wait(commands[i], keep_window_alive);
    if (i <= kNextStartCommand) {
      const bool required = i >= kFirstRequiredCommand;
      // An entry that is not aimed at grldr.mbr, or not in the menu, must never
      // become the next start; and with the set-up cancelled the menu's
      // time-out stays the user's.
      if (!exit_code || (required && *exit_code != 0)) return false;
    }
    if (i + 1 < commands.size()) ports.ui.process_events();
  }
  // The entry is the next start: what follows it cannot take that back.
  return true;
}

bool add_boot_ini_entry(app::App& app) {
  app::Ports& ports = app.ports;
  platform::FileSystem& files = ports.files;
  const std::string root = sysinfo::system_drive_root(ports.shell);
  const std::string ini = root + "boot.ini";
  const std::string bak = root + "boot.bak";
  const std::string entry = root + "grldr";
  std::string title;
  if (!ports.codec.utf8_to_gbk("\"" + app.state.boot_entry_title + "\"", title)) return false;

  const std::optional<std::uint32_t> attributes = files.file_attributes(ini);
  std::optional<std::string> current;
  if (attributes) {
    current = files.read_file(ini);
    if (!current) return false;
  }
  const std::string changed = with_grldr_entry(current.value_or(""), entry, title);
  bool save_original = current.has_value() && !carries_grldr_entry(*current, entry);
  if (save_original && files.file_exists(bak)) {
    // boot.ini that differs from boot.bak only in our keys is an earlier run's.
    const std::optional<std::string> saved = files.read_file(bak);
    save_original = !saved || with_grldr_entry(*saved, entry, title) != changed;
  }

  // Read-only, hidden and system would refuse the copy's target and the write.
  const auto give_back_attributes = [&] {
    if (attributes) files.set_file_attributes(ini, *attributes);
  };
  if (attributes) files.set_file_attributes(ini, platform::file_attribute::archive);
  ports.ui.process_events();
  if (save_original && !files.copy_file(ini, bak)) {
    give_back_attributes();
    return false;
  }
  ports.ui.process_events();
  if (!files.write_file(ini, changed)) {
    give_back_attributes();
    return false;
  }
  return true;
}

}  // namespace korvane::reinstall
