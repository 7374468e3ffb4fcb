#pragma once
// Restarting Windows into the prepared boot entry.
#include "app/app.h"

namespace korvane::reinstall {

// Enables SeShutdownPrivilege in the program's own token.
bool enable_shutdown_privilege(platform::Power& power);

// Enables the privilege and asks Windows to restart. The program goes on
// handling messages until Windows ends it; false when Windows refused.
bool reboot_now(app::App& app);

}  // namespace korvane::reinstall
