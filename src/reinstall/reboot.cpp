/*
 * Enables the shutdown privilege, then asks Windows to restart, even if enabling failed.
 */
#include "reinstall/reboot.h"

namespace korvane::reinstall {

bool enable_shutdown_privilege(platform::Power& power) { return power.enable_privilege("SeShutdownPrivilege"); }

bool reboot_now(app::App& app) {
  enable_shutdown_privilege(app.ports.power);
  return app.ports.power.restart_windows();
}

}  // namespace korvane::reinstall
