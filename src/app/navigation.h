#pragma once
// MainWindow's navigation, web pages, tray and title-bar handlers.
#include <cstdint>

#include "app/app.h"

namespace korvane::app {

void show_home_page(App& app);
void show_tools_page(App& app);
void open_working_root(App& app);
void open_official_site(App& app);
void open_software_page(App& app);
void open_guide_page(App& app);
void open_share_page(App& app);
void show_main_window(App& app);
void handle_tray_icon(App& app, std::int32_t action);
void hide_to_tray(App& app, std::int32_t button);

// Shows a page of MainWindow's page holder.
void select_page(App& app, MainPage page);

// Highlights one of the navigation buttons 图片按钮EX3, EX4 and EX5 and
// clears the other two, in that order.
void highlight_navigation_button(App& app, ui::Control button);

// The answer of the three buttons that start work while work runs: true
// when the click may go on (idle); false after refusing it.
bool may_start_work(App& app);

}  // namespace korvane::app
