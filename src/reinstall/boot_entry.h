#pragma once
// The boot entry that hands the next start to grldr once: through bcdedit
// where the Windows boot manager starts (Vista and later), through boot.ini
// on 2000, XP and Server 2003.
#include <array>
#include <string>
#include <string_view>

#include "app/app.h"

namespace korvane::reinstall {

// The fixed identifier of the program's boot-manager entry.
inline constexpr std::string_view kBootEntryId = "{ffffffff-8d96-11de-8e71-ffffffffffff}";

// The six bcdedit command lines, in order. `system_folder` is the path of the
// Windows system folder ("C:\Windows\system32\"), whose drive names the device.
std::array<std::string, 6> bcd_boot_entry_commands(std::string_view title, std::string_view system_folder);

// Keeps bcdedit.exe in the program's folder, then runs the six command lines
// hidden, one after the other, each waited for. Up to /bootsequence every
// command must start, and those that point the entry at grldr.mbr and make it
// the next start must succeed (creating an entry that exists fails
// harmlessly); the first that does not ends the run, so the entry never
// becomes the next start unless it is aimed at grldr.mbr and in the menu.
// True once /bootsequence succeeded: the next start then boots the entry
// whatever follows, so a later failure (the menu's time-out) must not cancel
// the set-up.
bool add_bcd_boot_entry(app::App& app);

// Makes grldr the default entry of boot.ini with a 5-second menu, after saving
// the file as boot.bak for the DOS side to put back. Only an original is
// saved: a boot.ini an earlier run changed (our entry, grldr as default, or
// boot.bak with some of our keys) never replaces boot.bak, nor becomes one.
// The three keys are set in one write, every other line kept as it was. When
// the copy or the write fails, boot.ini keeps its bytes and attributes. The
// title is written as GBK. False unless boot.ini was changed.
bool add_boot_ini_entry(app::App& app);

}  // namespace korvane::reinstall
