#pragma once
// The reduced checks before the backup-and-restore tools: the hardware row
// without the UEFI test and a software row that only counts its steps.
#include "app/app.h"

namespace korvane::checks {

// 图片按钮EX4: highlights itself, shows BackupRestoreCheckPage and runs its
// rows; when both pass, the button to the tools page is enabled.
void start_backup_restore_checks(app::App& app);

void check_hardware_backup_page(app::App& app);
void check_software_backup_page(app::App& app);

}  // namespace korvane::checks
