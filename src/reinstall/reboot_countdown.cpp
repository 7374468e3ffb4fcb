#include "reinstall/reboot_countdown.h"

#include <string>

#include "forms/main_window.h"
#include "forms/reboot_countdown_window.h"
#include "reinstall/ghost_line_refusals.h"
#include "reinstall/ghost_lines.h"
#include "reinstall/restart_setup.h"

namespace korvane::reinstall {
namespace {

namespace rc = forms::reboot_countdown_window;
using ui::Property;

constexpr std::int32_t kCountdownSeconds = 30;
constexpr std::int32_t kTickMs = 1000;

void stop_countdown(app::App& app) { app.ports.ui.write_property(rc::时钟1, Property::interval, 0); }

}  // namespace

void start_countdown(app::App& app) {
  app.state.countdown_seconds = kCountdownSeconds;
  app.ports.ui.write_property(rc::时钟1, Property::interval, kTickMs);
}

void countdown_tick(app::App& app) {
  std::int32_t& seconds = app.state.countdown_seconds;
  app.ports.ui.write_property(rc::按钮1, Property::caption, "立即重装" + std::to_string(seconds) + "S");
  if (seconds <= 0) {
    stop_countdown(app);
    install_now(app);
  }
  --seconds;
}

void confirm_install_now(app::App& app) {
  stop_countdown(app);
  install_now(app);
}

void cancel_countdown(app::App& app) {
  // Once the set-up has begun, the restart it asks for can no longer be
  // called back: the window must not pretend otherwise.
  if (app.state.restart_setup_running) return;
  stop_countdown(app);
  app.ports.ui.destroy_window(rc::kWindow);
  app.ports.ui.write_property(forms::main_window::选择夹EX1, Property::current_page,
                              static_cast<std::int64_t>(app::MainPage::StartPage));
}

void install_now(app::App& app) {
  if (app.state.restart_setup_running) return;
  // The drives may have changed during the download.
  if (refused_with_box(app, catalog_install_refusal(app, app.state.chosen_section))) return;
  set_up_restart(app, ghost_restore_line(app));
}

}  // namespace korvane::reinstall
