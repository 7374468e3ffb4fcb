/*
 * Drives one check row through the UI port: each helper writes one property of the row's caption,
 * bar or icon control. The hardware row combines them into eight steps paced by pumping waits. It
 * goes Running, steps through its captions, and either ends Passed with a full bar or stops at a
 * refusal that paints the caption red and sets the program Idle. Drive count, administrator rights
 * and, when asked, the UEFI test are each read at a fixed step.
 */
#include "checks/check_rows.h"

#include <string>

#include "checks/console_capture.h"
#include "forms/main_window.h"

namespace korvane::checks {

using ui::Property;

namespace {

constexpr std::string_view kHardwareStepCaptions[] = {
    "正在检测内存使用情况...", "正在检测主板类型..",         "正在检测cpu类型..", "正在检测显示器分辨率..",
    "正在检测硬盘状态..",     "正在检测驱动程序安装情况..", "正在检测网卡信息..", "正在检测管理权限...",
};
constexpr int kDriveStep = 5;
constexpr int kAdminStep = 8;

const char* icon_picture(CheckStatusIcon icon) {
  namespace pictures = forms::main_window::check_status_icon;
  switch (icon) {
    case CheckStatusIcon::Pending: return pictures::pending;
    case CheckStatusIcon::Running: return pictures::running;
    case CheckStatusIcon::Failed: return pictures::failed;
    case CheckStatusIcon::Passed: return pictures::passed;
  }
  // Reached only for a value outside the four enumerators, which then shows as pending.
  return pictures::pending;
}

}  // namespace

void show_icon(app::App& app, const CheckRow& row, CheckStatusIcon icon) {
  app.ports.ui.write_property(row.icon, Property::picture, std::string(icon_picture(icon)));
}

void show_caption(app::App& app, const CheckRow& row, std::string_view caption) {
  app.ports.ui.write_property(row.caption, Property::caption, std::string(caption));
}

void show_bar(app::App& app, const CheckRow& row, std::int64_t position) {
  app.ports.ui.write_property(row.bar, Property::progress_position, position);
}

void reset_rows(app::App& app, std::span<const CheckRow> rows) {
  for (const CheckRow& row : rows) app.ports.ui.write_property(row.caption, Property::text_colour, kCaptionGrey);
  for (const CheckRow& row : rows) show_bar(app, row, 0);
  for (const CheckRow& row : rows) show_icon(app, row, CheckStatusIcon::Pending);
}

// The bar is left where the last completed step put it, so a refusal at step 8 leaves it at 87.
void refuse(app::App& app, const CheckRow& row, std::string_view text) {
  show_icon(app, row, CheckStatusIcon::Failed);
  app.ports.ui.write_property(row.caption, Property::text_colour, kRefusalRed);
  show_caption(app, row, text);
  app.state.busy_state = app::BusyState::Idle;
}

void wait_ms(app::App& app, std::int32_t ms) { app.ports.ui.pumping_wait(ms, 0); }

bool check_hardware_row(app::App& app, const HardwareCheck& check) {
  const CheckRow& row = check.row;
  app.state.busy_state = app::BusyState::Working;
  show_icon(app, row, CheckStatusIcon::Running);
  start_system_info(app, check.panel);

  // At step 5 the drive count is tested before the UEFI test, so a single-drive machine never runs
  // bcdedit; administrator rights wait until step 8.
  for (int step = 1; step <= 8; ++step) {
    wait_ms(app, 200);
    show_caption(app, row, kHardwareStepCaptions[step - 1]);
    if (step == kDriveStep) {
      // The list is kept in the program's state as well as tested here.
      app.state.fixed_drive_list = app.ports.drives.fixed_drive_roots();
      // An empty list means the drives could not be listed; only one drive refuses.
      if (app.state.fixed_drive_list.size() == 1) {
        refuse(app, row, "软件不支持单分区，请将硬盘分为2个以上分区在使用。");
        return false;
      }
    }
    if (step == kAdminStep && !app.ports.power.is_user_an_admin()) {
      refuse(app, row, "当前用户管理权限太低，请以管理员方式运行！");
      return false;
    }
    if (step == kDriveStep && check.refuses_uefi && detect_uefi_boot(app)) {
      // The row stays as it is and the program stays busy: this machine
      // cannot take the reinstall road until the program is started again.
      app.ports.ui.message_box("您的电脑为UEFI+GPT启动方式，本软件暂不支持！", "信息：", ui::MessageBoxStyle::ok);
      return false;
    }
    // Step 1 gives 12, step 2 gives 25, step 7 gives 87 and step 8 gives 100; a refusal returns
    // before its step's position is written.
    show_bar(app, row, step * 25 / 2);  // 12.5 per step, cut toward zero
  }
  show_icon(app, row, CheckStatusIcon::Passed);
  show_caption(app, row, "硬件检测已通过.");
  return true;
}

}  // namespace korvane::checks
