#pragma once
// DataBackupWindow and DataRestoreWindow: the user's three folders copied
// into the backup tree, or back from it, on a worker thread per click.
#include "app/app.h"

namespace korvane::databackup {

// The openers: the dialog is shown modally; they return once it has closed.
void open_data_backup_window(app::App& app);
void open_data_restore_window(app::App& app);

// The start buttons: a run of the ticked rows on a new worker thread. A click
// while the dialog's previous run still shows its completion box does nothing.
void start_data_backup(app::App& app);
void start_data_restore(app::App& app);

// A dialog that has gone ends its run at the next file, untouched from then on.
void data_backup_window_destroyed(app::App& app);
void data_restore_window_destroyed(app::App& app);

}  // namespace korvane::databackup
