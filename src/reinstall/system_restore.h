#pragma once
// SystemRestoreWindow: restores a Ghost image (by default the system backup)
// onto the system partition, through Ghost after a restart.
#include <string>
#include <string_view>

#include "app/app.h"

namespace korvane::reinstall {

// 图片按钮EX12 on BackupRestorePage: opens the window and returns once it has closed.
void open_system_restore_window(app::App& app);
// created: proposes the system backup, or says in red that there is none.
void show_restore_image(app::App& app);
// "浏览": picks an image with the file dialog.
void browse_restore_image(app::App& app);
// "立即还原".
void confirm_system_restore(app::App& app);

// Refuses, with a message box, a path that cannot stand in the DOS batch line.
void restore_from_image(app::App& app, const std::string& image_path);

// Why `image_path` cannot go into the Ghost line that DOS runs: a path not
// of the form "X:\" and a tail without ':', a blank, a byte outside
// printable ASCII, a character the batch line or Ghost's argument list treats
// specially, a system drive or an image drive that is no partition of a
// local disk, or a line longer than DOS takes. Empty when it can.
std::string restore_image_path_refusal(app::App& app, std::string_view image_path);

}  // namespace korvane::reinstall
