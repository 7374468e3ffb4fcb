/*
 * Runs a catalogue install from a list row's button to the reboot countdown. pick_catalog_image
 * checks the row and the refusals, stores chosen_section, switches to DownloadPage and calls
 * start_install. If the image is already in the working root, start_install opens the countdown at
 * once. Otherwise it starts a download task and waits in a message-pumping loop while MainWindow's
 * timer drives show_download_progress. The timer's interval is the only signal between the two:
 * the tick sets it to 0 when the task reports completion, and that ends the wait.
 */
#include "reinstall/install_flow.h"

#include <cmath>
#include <cstdio>

#include "app/start.h"
#include "catalog/private_profile.h"
#include "forms/main_window.h"
#include "forms/reboot_countdown_window.h"
#include "reinstall/ghost_line_refusals.h"
#include "reinstall/restart_setup.h"

namespace korvane::reinstall {
namespace {

namespace mw = forms::main_window;
using ui::Property;

constexpr std::int32_t kButtonColumn = 4;
// This value also marks the download as running: downloading() compares the timer's interval
// against it.
constexpr std::int32_t kProgressIntervalMs = 400;
// The wait loop rechecks the timer at this granularity, letting messages through in between.
constexpr std::int32_t kWaitStepMs = 100;
constexpr std::int32_t kResumeFlag = 1;
// Where the balloon points, from MainWindow's top-left corner: at the title bar's buttons.
constexpr int kBalloonX = 835, kBalloonY = 25;

std::string catalog_file(const app::App& app) { return app.state.working_root + "\\config.ini"; }

std::string catalog_image_file(const app::App& app) {
  return app.state.working_root + "\\" + app.state.chosen_section + ".gho";
}

std::string catalog_value(app::App& app, std::string_view key) {
  return catalog::read_ini_value(app.ports.files, app.ports.codec, catalog_file(app), app.state.chosen_section, key);
}

void open_countdown(app::App& app) {
  app.ports.ui.load_window(forms::reboot_countdown_window::window_template(),
                           app::event_sink_for(app, forms::reboot_countdown_window::bindings()));
}

// Whether the download wait goes on: MainWindow is there and its timer still runs.
bool downloading(app::App& app) {
  auto& ui = app.ports.ui;
  if (!ui.window_exists(mw::kWindow)) return false;
  const ui::PropertyValue interval = ui.read_property(mw::时钟1, Property::interval);
  // Anything else ends the wait, including the 0 the finishing tick writes or a non-integer read.
  return std::holds_alternative<std::int64_t>(interval) && std::get<std::int64_t>(interval) == kProgressIntervalMs;
}

}  // namespace

std::string percent_text(float percent) {
  // Example: 45.678 gives 4567.8, rounded to 4568, printed as "45.68%"; std::round sends halves
  // away from zero.
  const double hundredths = std::round(static_cast<double>(percent) * 100);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f%%", hundredths / 100);
  return buffer;
}

void pick_catalog_image(app::App& app, std::int32_t row, std::int32_t column) {
  if (column != kButtonColumn) return;
  const auto& sections = app.state.catalog_sections;
  // Rows count from 1; row 0 or a row past the list is ignored.
  if (row < 1 || static_cast<std::size_t>(row) > sections.size()) return;
  if (refused_without_boot_payload(app)) return;
  // A copy: a refresh run while the box is up may replace the array.
  const std::string section = sections[static_cast<std::size_t>(row) - 1];
  if (refused_with_box(app, catalog_install_refusal(app, section))) return;
  app.state.chosen_section = section;
  app.ports.ui.write_property(mw::选择夹EX1, Property::current_page,
                              static_cast<std::int64_t>(app::MainPage::DownloadPage));
  start_install(app);
}

void start_install(app::App& app) {
  auto& ui = app.ports.ui;
  ui.show_balloon_tip(mw::气球提示框4, kBalloonX, kBalloonY,
                      "   " + app.state.display_name +
                          "\r\n\r\n接下来的过程无需您的干预\r\n下载完成后会自动重启和安装\r\n您可以点击最小化到后台运行");
  ui.write_property(mw::标签EX17, Property::caption, catalog_value(app, "name"));
  ui.write_property(mw::标签EX19, Property::caption, catalog_image_file(app));
  engine::DownloadEngine& engine = *app.state.download_engine;
  engine.init();  // the checks have started it already; a repeated start is harmless

  // With the image already present, the bar is set full and no task is created.
  if (app.ports.files.file_exists(catalog_image_file(app))) {
    ui.write_property(mw::进度条EX5, Property::progress_position, 100);
    open_countdown(app);
    return;
  }

  app.state.busy_state = app::BusyState::Downloading;
  const std::string url = catalog_value(app, "http");
  if (url.empty()) {
    ui.message_box("获取系统下载地址失败！重启软件重试！", "信息：", ui::MessageBoxStyle::ok);
    return;
  }
  app.state.current_task_id =
      engine.create_task_by_url(url, app.state.chosen_section + ".gho", app.state.working_root, kResumeFlag);
  // A zero from start_task returns before the timer starts, so no countdown follows.
  if (engine.start_task(app.state.current_task_id) == 0) return;

  ui.write_property(mw::时钟1, Property::interval, kProgressIntervalMs);
  while (downloading(app)) ui.pumping_wait(kWaitStepMs, 0);
  if (!ui.window_exists(mw::kWindow)) return;  // closed during the download: the program is ending

  app.state.busy_state = app::BusyState::Idle;
  open_countdown(app);
}

void show_download_progress(app::App& app) {
  engine::TaskProgress progress;
  // Labels show whatever the engine filled in; query_task_info's result is not checked.
  app.state.download_engine->query_task_info(app.state.current_task_id, progress);

  auto& ui = app.ports.ui;
  ui.write_property(mw::标签EX21, Property::caption, progress.total_size_text);
  ui.write_property(mw::标签EX22, Property::caption, progress.current_speed_text);
  ui.write_property(mw::标签EX24, Property::caption, progress.downloaded_size_text);
  ui.write_property(mw::标签EX26, Property::caption, percent_text(progress.progress_percent));
  // The bar takes the percentage truncated: 99.9 shows as 99 while the label reads "99.90%".
  ui.write_property(mw::进度条EX5, Property::progress_position, static_cast<std::int64_t>(progress.progress_percent));
  ui.write_property(mw::标签EX41, Property::caption,
                    std::string(progress.time_left_text == "0：0：0" ? "网络正在连接中......" : ""));
  if (progress.status_text == "完成") ui.write_property(mw::时钟1, Property::interval, 0);
}

}  // namespace korvane::reinstall
