#pragma once
// The boot files the program carries. rdos.ima, grldr and grldr.mbr come from
// the packager and may be missing from a build; such a build must refuse every
// set-up before it writes or changes anything.
#include <array>
#include <string>
#include <string_view>

#include "platform/resources.h"

namespace korvane::reinstall {

inline constexpr std::string_view kRdosImage = "rdos.ima";
inline constexpr std::string_view kGrldr = "grldr";
inline constexpr std::string_view kGrldrMbr = "grldr.mbr";
inline constexpr std::string_view kMenuLst = "menu.lst";
inline constexpr std::string_view kBcdeditExe = "bcdedit.exe";  // optional: Windows has its own

// Every file a set-up before a restart needs, in the order they are checked.
inline constexpr std::array<std::string_view, 4> kRequiredBootFiles{kRdosImage, kGrldr, kGrldrMbr, kMenuLst};

// The first required boot file this build does not carry; empty when all are there.
std::string missing_boot_file(const platform::Resources& resources);

// What a set-up shows instead of starting when a boot file is missing; empty
// when the build carries them all.
std::string boot_payload_refusal(const platform::Resources& resources);

}  // namespace korvane::reinstall
