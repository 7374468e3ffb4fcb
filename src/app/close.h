#pragma once
// Closing MainWindow, the tray menu's exit, and the clean-up before the program ends.
#include "app/app.h"

namespace korvane::app {

// `may_close` of MainWindow: asks, then either ends the program (no download)
// or lets the window close (during a download). False keeps the window.
bool confirm_close(App& app);

// `destroyed` of MainWindow, and the ordinary close's clean-up.
void exit_cleanup(App& app);

// The tray menu's "退出程序": stops the download, shuts the engine down and
// ends the program with code 0, without asking.
void exit_program(App& app);

}  // namespace korvane::app
