/*
 * Implements MainWindow's page switching, its link buttons, and its tray and title-bar behaviour.
 * Every page change goes through select_page, which writes the page number to the page holder.
 * Only show_home_page first asks may_start_work and moves the highlight; show_tools_page switches
 * pages without either step. The tray and minimise handlers only show or hide the window, setting
 * its visibility first and then its position.
 */
#include "app/navigation.h"

#include "forms/main_window.h"
#include "korvane_build_settings.h"

namespace korvane::app {
namespace mw = forms::main_window;
using ui::Property;

namespace {

// Window-position values written to the window; 1 brings it back centred and 2 minimises it.
constexpr std::int32_t kWindowRestoredCentred = 1;
constexpr std::int32_t kWindowMinimised = 2;
// The title-bar button number that hide_to_tray reacts to; any other button leaves the window as
// it is.
constexpr std::int32_t kMinimiseButton = 1;

// The tray event codes; any other code, such as a right double-click, does nothing.
enum TrayAction : std::int32_t { kLeftReleased = 1, kLeftDoubleClick = 2, kRightReleased = 3 };

}  // namespace

void select_page(App& app, MainPage page) {
  app.ports.ui.write_property(mw::选择夹EX1, Property::current_page, static_cast<std::int64_t>(page));
}

bool may_start_work(App& app) {
  switch (app.state.busy_state) {
    case BusyState::Downloading:
      app.ports.ui.message_box("正在下载系统，无法操作！", "信息：", ui::MessageBoxStyle::ok);
      return false;
    // A normal working state refuses silently, with no message box.
    case BusyState::Working:
      return false;
    case BusyState::Idle:
      return true;
  }
  // Reached only for a value outside the three states, which is then refused.
  return false;
}

void show_home_page(App& app) {
  if (!may_start_work(app)) return;
  highlight_navigation_button(app, mw::图片按钮EX3);
  select_page(app, MainPage::StartPage);
}

void highlight_navigation_button(App& app, ui::Control button) {
  // Each button is written exactly once: a 1 for the chosen button and a 0 for the others. A
  // button outside these three clears all of them.
  for (ui::Control each : {mw::图片按钮EX3, mw::图片按钮EX4, mw::图片按钮EX5}) {
    app.ports.ui.write_property(each, Property::selected, each == button ? 1 : 0);
  }
}

// Unlike show_home_page, this does not check the busy state and does not move the highlight.
void show_tools_page(App& app) { select_page(app, MainPage::BackupRestorePage); }

void open_working_root(App& app) { app.ports.shell.shell_execute(app.state.working_root); }

void open_official_site(App& app) { app.ports.shell.open_url(app.state.server_base_url); }

void open_software_page(App& app) { app.ports.shell.open_url(build_settings::software_page_url); }

void open_guide_page(App& app) { app.ports.shell.open_url(build_settings::guide_page_url); }

void open_share_page(App& app) { app.ports.shell.open_url(build_settings::share_url); }

void show_main_window(App& app) {
  app.ports.ui.write_property(mw::window, Property::visible, 1);
  app.ports.ui.write_property(mw::window, Property::window_position, kWindowRestoredCentred);
}

void handle_tray_icon(App& app, std::int32_t action) {
  switch (action) {
    case kLeftReleased:
    case kLeftDoubleClick:
      show_main_window(app);
      break;
    case kRightReleased:
      app.ports.ui.popup_menu(mw::tray_menu);
      break;
    default:
      break;
  }
}

// Hiding makes the window invisible before minimising it, so it leaves the taskbar and is reached
// again through the tray icon.
void hide_to_tray(App& app, std::int32_t button) {
  if (button != kMinimiseButton) return;
  app.ports.ui.write_property(mw::window, Property::visible, 0);
  app.ports.ui.write_property(mw::window, Property::window_position, kWindowMinimised);
}

}  // namespace korvane::app
