#pragma once
// Ghost, after the restart, acts only on a line that names partitions by real
// disk and partition numbers and that DOS reads whole. Every set-up asks here
// before it writes anything, so that no restart ends in a line Ghost cannot
// run; the install asks before its download too.
#include <cstddef>
#include <string>
#include <string_view>

#include "app/app.h"

namespace korvane::reinstall {

// A text the set-up must write in GBK that code page 936 cannot give.
inline constexpr std::string_view kNoGbkRefusal = "无法把文字转换为GBK编码，本次操作已取消！";

// COMMAND.COM reads at most 127 bytes of a batch line.
inline constexpr std::size_t kMaxDosLine = 127;

// True when the drive of `path` is a partition Ghost can address: Windows
// gives it a disk and a partition number from 1.
bool is_addressable_partition(platform::Volumes& volumes, std::string_view path);
// Why `line` cannot be one DOS batch line: the conversion's own refusal when
// GBK cannot be had for it, `too_long` when its GBK bytes are more than
// kMaxDosLine; empty when it fits.
std::string dos_line_refusal(const platform::TextCodec& codec, std::string_view line, std::string_view too_long);

// Why the system partition cannot stand in a Ghost line; empty when it can.
std::string system_partition_refusal(app::App& app);
// Why the catalogue image of `section` cannot be installed; empty when it can.
std::string catalog_install_refusal(app::App& app, std::string_view section);
// Why the system partition cannot be backed up into the working root; empty when it can.
std::string system_backup_refusal(app::App& app);

// Shows a non-empty `refusal` in a message box; true when it did.
bool refused_with_box(app::App& app, std::string_view refusal);

}  // namespace korvane::reinstall
