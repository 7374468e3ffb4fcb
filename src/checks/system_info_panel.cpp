#include "checks/system_info_panel.h"

#include "sysinfo/machine_facts.h"
#include "sysinfo/windows_name.h"

namespace korvane::checks {

using ui::Property;

void show_system_info(app::Ports& ports, const SystemInfoPanel& panel, const std::string& working_root) {
  ui::UiRuntime& ui = ports.ui;
  ui.write_property(panel.windows_name, Property::caption,
                    sysinfo::os_full_name(ports.windows_version, ports.registry) + "X" +
                        std::to_string(sysinfo::os_bitness(ports.windows_version)));
  ui.write_property(panel.language, Property::caption, "中文（简体，中国）");
  ui.write_property(panel.system_drive, Property::caption, sysinfo::system_drive_root(ports.shell));
  ui.write_property(panel.file_system, Property::caption,
                    sysinfo::volume_file_system_name(ports.volumes, sysinfo::system_drive_root(ports.shell)));
  ui.write_property(panel.working_root, Property::caption, working_root);
}

void start_system_info(app::App& app, const SystemInfoPanel& panel) {
  // The worker gets its own copy of the working root: the state belongs to
  // the window thread and is released when the program ends.
  app.ports.ui.start_thread([ports = app.ports, panel, root = app.state.working_root]() mutable {
    show_system_info(ports, panel, root);
  });
}

}  // namespace korvane::checks
