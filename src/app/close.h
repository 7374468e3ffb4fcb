#pragma once
// Closing MainWindow and the clean-up before the program ends.
#include "app/app.h"

namespace korvane::app {

// `may_close` of MainWindow: asks, then either ends the program (no download)
// or lets the window close (during a download). False keeps the window.
bool confirm_close(App& app);

// `destroyed` of MainWindow, and the ordinary close's clean-up.
void exit_cleanup(App& app);

}  // namespace korvane::app
