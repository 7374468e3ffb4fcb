#pragma once
// The one road of every set-up before a restart into Ghost (the catalogue
// install, the system backup, the system restore): boot files, ghostwj.bat
// with the set-up's Ghost line, the boot entry, the restart.
#include <string_view>

#include "app/app.h"

namespace korvane::reinstall {

// Writes the boot environment and `ghost_line`, adds the boot entry and asks
// Windows to restart. The boot entry's road, and with it grldr.mbr, is
// decided once. Each step runs only when the one before it succeeded, so no
// boot entry ever points at files that are missing or stale. A build without
// the boot payload, a boot.ini title GBK cannot carry, or a failed step shows
// one message box and restarts nothing; a failed step also removes
// ghostwj.bat, so that no earlier line runs in its place. Once the entry is
// the next start, the restart follows whatever fails after it. While a set-up
// runs (it lets window events through between its steps) a second one does
// nothing. True when the restart was requested.
bool set_up_restart(app::App& app, std::string_view ghost_line);

// The close request (close box, Esc) of the windows that start a set-up:
// refused while a set-up runs, whose restart can no longer be called back,
// allowed otherwise.
bool may_close_outside_set_up(app::App& app);

// When the build lacks a boot file, shows why no set-up can be made and
// answers true; the caller then changes nothing.
bool refused_without_boot_payload(app::App& app);

}  // namespace korvane::reinstall
