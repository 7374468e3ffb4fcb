/*
 * Runs the backup and restore dialogs from one table each. Opening loads the dialog's window, its
 * start button launches copy_ticked_rows on a worker thread, and its destruction marks the run.
 * The program and the worker share one DialogRun, and the program's slot for it is chosen by a
 * member pointer. Dropping that slot on destruction lets a later click start afresh while the old
 * worker keeps its own share. The worker reads dialog_gone before each file and after the loop, so
 * a closed dialog stops the run at the next file.
 */
#include "databackup/data_dialogs.h"

#include <memory>

#include "app/start.h"
#include "databackup/backup_tree.h"
#include "databackup/copy_progress.h"
#include "databackup/failure_text.h"
#include "databackup/folder_copy.h"
#include "forms/data_backup_window.h"
#include "forms/data_restore_window.h"

namespace korvane::databackup {
namespace {

namespace bw = forms::data_backup_window;
namespace rw = forms::data_restore_window;
using ui::Property;

// What sets the two dialogs apart; their controls carry the same names.
struct DialogCopy {
  const ui::WindowTemplate& (*window_template)();
  std::span<const app::EventBinding> (*bindings)();
  ui::WindowId window;
  ui::Control boxes[3];
  ui::Control button, bar, percent, text;
  bool restore;  // from the backup tree into the user's folders
  std::string_view prefixes[3];
  std::string_view end_text;
  std::string_view box_text;
  // Selects which of the program's two run slots this dialog uses, so start_copy and dialog_gone
  // share one code path.
  std::shared_ptr<DialogRun> app::GlobalState::*run;
};

const DialogCopy kBackup{
    bw::window_template, bw::bindings, bw::kWindow, {bw::选择框1, bw::选择框2, bw::选择框3},
    bw::按钮1, bw::进度条1, bw::透明标签1, bw::透明标签2, false,
    {"当前我的文档备份", "当前收藏夹备份", "当前系统桌面备份"}, "备份完成", "资料备份完成",
    &app::GlobalState::dialog_backup_run,
};

const DialogCopy kRestore{
    rw::window_template, rw::bindings, rw::kWindow, {rw::选择框1, rw::选择框2, rw::选择框3},
    rw::按钮1, rw::进度条1, rw::透明标签1, rw::透明标签2, true,
    {"当前我的文档恢复", "当前我的收藏夹恢复", "当前系统桌面恢复"}, "恢复完成", "恢复备份完成",
    &app::GlobalState::restore_run,
};

// The worker: every ticked row, file by file, then the completion box and
// the dialog closed. It reads nothing of the program's state but its run,
// and once the dialog has gone it touches no control again.
void copy_ticked_rows(const app::Ports& ports, const DialogCopy& dialog, DialogRun& run) {
  ui::UiRuntime& ui = ports.ui;
  const auto gone = [&run] { return run.dialog_gone.load(); };
  run.files.clear();
  ui.write_property(dialog.button, Property::disabled, 1);

  CopyFailures failures;
  for (std::size_t row = 0; row < kUserFolders.size() && !gone(); ++row) {
    // Cleared for every row, so the list only ever holds the row being copied.
    run.files.clear();
    if (!ticked(ui, dialog.boxes[row])) continue;
    // A folder the system cannot name is passed over: the copies would have nowhere to go.
    const std::string user_folder = ports.shell.special_folder_path(kUserFolders[row].special_folder);
    if (user_folder.empty()) continue;
    const std::string tree = tree_base(run.working_root, kUserFolders[row]);
    // A restore swaps the ends: the tree is read and the user's folder is written.
    const std::string& from = dialog.restore ? tree : user_folder;
    const std::string& to = dialog.restore ? user_folder : tree;
    const CopyTarget target = dialog.restore ? CopyTarget::user_folder()
                                             : CopyTarget::backup_tree(partial_copy_folder(run.working_root));
    list_files_to_copy(ports.files, from, to, run.working_root, run.files, [&ui] { ui.process_events(); });
    const std::size_t n = run.files.size();
    for (std::size_t i = 1; i <= n && !gone(); ++i) {
      // With the 3rd of 120 files the text ends 3/120, the bar shows 2 and the percent shows
      // 2.50%.
      const FileProgress progress = file_progress(dialog.prefixes[row], i, n);
      ui.write_property(dialog.text, Property::caption, progress.text);
      ui.write_property(dialog.bar, Property::progress_position, progress.bar);
      ui.write_property(dialog.percent, Property::caption, progress.percent);
      const std::string& file = run.files[i - 1];
      // A failed copy is counted and the loop goes on; failures gather across all three rows into
      // one report.
      if (!copy_into_tree(ports.files, file, from, to, target)) failures.add(file);
      ui.pumping_wait(50, 0);
    }
  }
  // A closed dialog ends the worker with no completion box and no failure report.
  if (gone()) return;

  ui.write_property(dialog.text, Property::caption, std::string(dialog.end_text));
  ui.write_property(dialog.button, Property::disabled, 0);
  std::string box(dialog.box_text);
  if (failures.count > 0) box += "\n" + not_copied_line(failures);
  ui.message_box(box, "信息：", ui::MessageBoxStyle::ok);
  // The dialog can close while the box is shown, so gone is read again before the window is
  // destroyed.
  if (!gone()) ui.destroy_window(dialog.window);
}

void open_dialog(app::App& app, const DialogCopy& dialog) {
  app.ports.ui.load_window(dialog.window_template(), app::event_sink_for(app, dialog.bindings()));
}

void start_copy(app::App& app, const DialogCopy& dialog) {
  // A run counts as busy until its worker returns from the completion box, since finished is set
  // only after copy_ticked_rows ends.
  std::shared_ptr<DialogRun>& current = app.state.*dialog.run;
  if (current && !current->finished) return;
  auto run = std::make_shared<DialogRun>();
  run->working_root = app.state.working_root;
  current = run;
  // The dialog is captured by reference, which holds because kBackup and kRestore live for the
  // whole program. The lambda's shared_ptr copy keeps the run alive after dialog_gone drops the
  // program's share.
  app.ports.ui.start_thread([ports = app.ports, &dialog, run] {
    copy_ticked_rows(ports, dialog, *run);
    run->finished = true;
  });
}

void dialog_gone(app::App& app, const DialogCopy& dialog) {
  std::shared_ptr<DialogRun>& current = app.state.*dialog.run;
  if (!current) return;
  // The flag is set before the share is dropped, so the worker, which still holds the run, sees it
  // at its next check.
  current->dialog_gone = true;
  current.reset();
}

}  // namespace

void open_data_backup_window(app::App& app) { open_dialog(app, kBackup); }
void open_data_restore_window(app::App& app) { open_dialog(app, kRestore); }
void start_data_backup(app::App& app) { start_copy(app, kBackup); }
void start_data_restore(app::App& app) { start_copy(app, kRestore); }
void data_backup_window_destroyed(app::App& app) { dialog_gone(app, kBackup); }
void data_restore_window_destroyed(app::App& app) { dialog_gone(app, kRestore); }

}  // namespace korvane::databackup
