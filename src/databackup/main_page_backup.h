#pragma once
// DataBackupPage of MainWindow: the ticked user folders copied into the
// backup tree on the window thread, then on to the image list.
#include "app/app.h"

namespace korvane::databackup {

// Shows DataBackupPage ready for a new backup: nothing ticked, progress reset.
void show_backup_page(app::App& app);

// Copies each ticked folder into the backup tree with progress on the page,
// then shows ImageListPage and loads the catalogue. When files could not be
// copied it first asks whether to go on; Cancel stays on the page.
void backup_user_folders(app::App& app);

}  // namespace korvane::databackup
