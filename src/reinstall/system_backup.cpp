/*
 * Drives the system-backup confirm window. On creation it names the system partition and the
 * wkt.gho target. Confirming runs the backup refusals, then the shared restart set-up with Ghost's
 * dump line. Cancel and confirm both do nothing while a set-up runs.
 */
#include "reinstall/system_backup.h"

#include <string>

#include "app/start.h"
#include "forms/system_backup_confirm_window.h"
#include "reinstall/ghost_line_refusals.h"
#include "reinstall/ghost_lines.h"
#include "reinstall/restart_setup.h"
#include "sysinfo/machine_facts.h"

namespace korvane::reinstall {
namespace {

namespace bw = forms::system_backup_confirm_window;

}  // namespace

void open_system_backup_window(app::App& app) {
  app.ports.ui.load_window(bw::window_template(), app::event_sink_for(app, bw::bindings()));
}

void show_system_backup_target(app::App& app) {
  // Keeps the "X:\" form; each number is queried separately and shows -1 when the drive does not
  // answer.
  const std::string drive = sysinfo::system_drive_root(app.ports.shell).substr(0, 3);
  platform::Volumes& volumes = app.ports.volumes;
  // "C盘" whatever the letter: the numbers name the partition.
  app.ports.ui.write_property(bw::标签1, ui::Property::caption,
                              "即将把C盘（" + std::to_string(drive_disk_number(volumes, drive)) + ":" +
                                  std::to_string(drive_partition_number(volumes, drive)) + "）系统备份到" +
                                  system_backup_image(app));
}

void confirm_system_backup(app::App& app) { backup_system_partition(app); }

void cancel_system_backup(app::App& app) {
  if (app.state.restart_setup_running) return;  // too late: the restart is on its way
  app.ports.ui.destroy_window(bw::kWindow);
}

void backup_system_partition(app::App& app) {
  if (app.state.restart_setup_running) return;
  // The refusal is checked before set_up_restart, so a refused backup writes nothing.
  if (refused_with_box(app, system_backup_refusal(app))) return;
  set_up_restart(app, ghost_dump_line(app));
}

}  // namespace korvane::reinstall
