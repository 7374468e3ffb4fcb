#pragma once
// SystemBackupConfirmWindow: saves the system partition into wkt.gho in the
// working root, through Ghost after a restart.
#include "app/app.h"

namespace korvane::reinstall {

// 图片按钮EX11 on BackupRestorePage: opens the window and returns once it has closed.
void open_system_backup_window(app::App& app);
// created: names the system partition and the image it is saved into.
void show_system_backup_target(app::App& app);
// "确定".
void confirm_system_backup(app::App& app);
// "取消": closes the window, nothing written; nothing while the set-up runs.
void cancel_system_backup(app::App& app);

void backup_system_partition(app::App& app);

}  // namespace korvane::reinstall
