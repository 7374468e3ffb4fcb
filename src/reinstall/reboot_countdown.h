#pragma once
// RebootCountdownWindow: 30 seconds on its "立即重装" button, then the install.
#include "app/app.h"

namespace korvane::reinstall {

// created: the countdown starts at 30, one tick a second.
void start_countdown(app::App& app);
// 时钟1's tick: shows the seconds left; after the one that shows 0, installs.
void countdown_tick(app::App& app);
// "立即重装": stops the countdown and installs at once.
void confirm_install_now(app::App& app);
// "取消": stops the countdown, closes the window and shows StartPage; the
// downloaded image stays. Nothing while the install's set-up runs.
void cancel_countdown(app::App& app);

// Restores the chosen catalogue image onto the system partition after a restart.
void install_now(app::App& app);

}  // namespace korvane::reinstall
