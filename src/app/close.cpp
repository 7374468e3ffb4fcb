/*
 * Handles the closing of MainWindow and the end of the program. confirm_close asks before closing;
 * when no download runs, it calls exit_cleanup and ends the program itself. exit_cleanup removes
 * the tray icon, stops the timer and shuts the engine down before the process goes.
 */
#include "app/close.h"

#include "engine/tray_exit.h"
#include "forms/main_window.h"

namespace korvane::app {
namespace mw = forms::main_window;

namespace {
// Intervals long enough that the progress timer never ticks again.
constexpr std::int64_t kCloseTimerInterval = 999999;
constexpr std::int64_t kCleanupTimerInterval = 999999999;
constexpr std::int32_t kCleanupWaitMs = 1000;
}  // namespace

bool confirm_close(App& app) {
  auto& ui = app.ports.ui;
  // During a download the answer goes back to the window, and the window closes on OK; the
  // clean-up then comes from the `destroyed` handler.
  if (app.state.busy_state == BusyState::Downloading) {
    return ui.message_box("正在下载系统中，关闭程序将会中断下载！", "提示", ui::MessageBoxStyle::ok_cancel) ==
           ui::MessageBoxAnswer::ok;
  }
  if (ui.message_box("是否关闭Korvane一键装机！", "提示", ui::MessageBoxStyle::ok_cancel) != ui::MessageBoxAnswer::ok) {
    return false;
  }
  // Stops the timer before the clean-up, so that no progress tick runs against an engine that is
  // being shut down.
  ui.write_property(mw::时钟1, ui::Property::interval, kCloseTimerInterval);
  exit_cleanup(app);
  app.ports.program.end_program(0);
  return false;  // not reached: the program has ended
}

void exit_cleanup(App& app) {
  auto& ui = app.ports.ui;
  // Empty image and text take the tray icon away.
  ui.set_tray_icon(mw::kWindow, {}, {});
  ui.write_property(mw::时钟1, ui::Property::interval, kCleanupTimerInterval);
  if (app.state.download_engine) app.state.download_engine->uninit();
  // Waits about a second while window messages keep flowing, so the engine's shut-down can finish.
  ui.pumping_wait(kCleanupWaitMs, 0);
  ui.process_events();
}

void exit_program(App& app) {
  engine::exit_program(*app.state.download_engine, app.state.current_task_id, app.ports.program);
}

}  // namespace korvane::app
