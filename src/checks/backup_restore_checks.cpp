/*
 * Runs the two check rows that come before the backup-and-restore tools. The start function resets
 * both rows, disables 图片按钮EX8 and runs the hardware row. Only a passing hardware row leads on to
 * the software row, which then re-enables 图片按钮EX8 and sets busy_state back to Idle.
 */
#include "checks/backup_restore_checks.h"

#include <string>

#include "app/navigation.h"
#include "checks/check_rows.h"
#include "forms/main_window.h"

namespace korvane::checks {
namespace mw = forms::main_window;
using ui::Property;

namespace {

constexpr CheckRow kHardwareRow{mw::标签EX29, mw::进度条EX6, mw::图片框EX10};
constexpr CheckRow kSoftwareRow{mw::标签EX28, mw::进度条EX7, mw::图片框EX11};
constexpr CheckRow kRows[] = {kHardwareRow, kSoftwareRow};
constexpr SystemInfoPanel kPanel{mw::标签EX30, mw::标签EX31, mw::标签EX32, mw::标签EX33, mw::标签EX34};
constexpr int kSoftwareSteps = 10;

}  // namespace

void start_backup_restore_checks(app::App& app) {
  // When may_start_work refuses, nothing is reset or shown.
  if (!app::may_start_work(app)) return;
  auto& ui = app.ports.ui;
  reset_rows(app, kRows);
  ui.write_property(mw::图片按钮EX8, Property::disabled, 1);
  app::highlight_navigation_button(app, mw::图片按钮EX4);
  app::select_page(app, app::MainPage::BackupRestoreCheckPage);
  check_hardware_backup_page(app);
}

void check_hardware_backup_page(app::App& app) {
  if (check_hardware_row(app, {kHardwareRow, kPanel, false})) check_software_backup_page(app);
}

void check_software_backup_page(app::App& app) {
  show_icon(app, kSoftwareRow, CheckStatusIcon::Running);
  wait_ms(app, 100);
  for (int step = 1; step <= kSoftwareSteps; ++step) {
    show_caption(app, kSoftwareRow, "正在检测软件组件" + std::to_string(step));
    wait_ms(app, 200);
    // Ten steps of 10 each bring the bar to 100, after about two seconds of waits in total.
    show_bar(app, kSoftwareRow, step * 10);
  }
  show_icon(app, kSoftwareRow, CheckStatusIcon::Passed);
  show_caption(app, kSoftwareRow, "软件检测已通过.");
  app.ports.ui.write_property(mw::图片按钮EX8, Property::disabled, 0);
  app.state.busy_state = app::BusyState::Idle;
}

}  // namespace korvane::checks
