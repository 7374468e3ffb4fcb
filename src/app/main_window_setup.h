#pragma once
// MainWindow's `created` handler: the stored texts, the starting state of the
// window, the working root, the list icon, the tray icon and the shortcut.
#include "app/app.h"

namespace korvane::app {

inline constexpr const char* kVersion = "2.2.1";

void init_main_window(App& app);
void setup_main_window(App& app);

}  // namespace korvane::app
