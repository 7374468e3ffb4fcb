/*
 * Drives DataBackupPage. show_backup_page resets the page's captions, progress bar and tick boxes.
 * backup_user_folders walks the rows of kUserFolders and uses the same row index into kCheckBoxes
 * and kPrefixes. For each ticked row it resolves the special folder, lists the files with
 * list_files_to_copy and copies them one by one with copy_into_tree into a backup_tree target,
 * writing progress to the page and pumping window events between files. Failures from every row
 * collect in one CopyFailures, which decides whether the page moves on to ImageListPage and the
 * catalogue.
 */
#include "databackup/main_page_backup.h"

#include "app/navigation.h"
#include "catalog/image_catalog.h"
#include "databackup/backup_tree.h"
#include "databackup/copy_progress.h"
#include "databackup/failure_text.h"
#include "databackup/folder_copy.h"
#include "forms/main_window.h"

namespace korvane::databackup {
namespace {

namespace mw = forms::main_window;
using ui::Property;

// One tick box per row, in the same order as kPrefixes and kUserFolders, because all three are
// read with the same row number.
constexpr ui::Control kCheckBoxes[] = {mw::选择框EX1, mw::选择框EX2, mw::选择框EX3};
constexpr std::string_view kPrefixes[] = {"当前我的文档备份", "当前收藏夹备份", "当前系统桌面备份"};

}  // namespace

void show_backup_page(app::App& app) {
  auto& ui = app.ports.ui;
  app::select_page(app, app::MainPage::DataBackupPage);
  // The caption shows the working root followed by a fixed subfolder name.
  ui.write_property(mw::标签EX12, Property::caption, app.state.working_root + "\\备份资料");
  ui.write_property(mw::标签EX14, Property::caption, std::string("0%"));
  ui.write_property(mw::进度条EX4, Property::progress_position, 0);
  ui.write_property(mw::标签EX13, Property::caption, std::string("准备备份..."));
  // Every row starts unticked, so a new backup copies nothing until the user chooses.
  for (ui::Control box : kCheckBoxes) ui.write_property(box, Property::ticked, 0);
}

void backup_user_folders(app::App& app) {
  auto& ui = app.ports.ui;
  auto& list = app.state.backup_file_list;
  // The start button stays disabled and the state stays busy for the whole loop on the window
  // thread; both are restored before any failure question appears.
  ui.write_property(mw::图片按钮EX7, Property::disabled, 1);
  app.state.busy_state = app::BusyState::Working;

  CopyFailures failures;
  for (std::size_t row = 0; row < kUserFolders.size(); ++row) {
    // The list is cleared at the start of every row, even an unticked one, so the shared list
    // holds only the current row's files.
    list.clear();
    if (!ticked(ui, kCheckBoxes[row])) continue;
    // A folder the system cannot name is passed over: listing "" would search the current drive's root.
    const std::string source = app.ports.shell.special_folder_path(kUserFolders[row].special_folder);
    if (source.empty()) continue;
    const std::string tree = tree_base(app.state.working_root, kUserFolders[row]);
    const CopyTarget target = CopyTarget::backup_tree(partial_copy_folder(app.state.working_root));
    const auto keep_alive = [&ui] { ui.process_events(); };
    list_files_to_copy(app.ports.files, source, tree, app.state.working_root, list, keep_alive);
    const std::size_t n = list.size();
    // n is fixed before the loop, so progress counts against the listed total, with the first file
    // shown as 1 of n. The second bound stops at the list's current end if the list shrinks while
    // events are processed.
    for (std::size_t i = 1; i <= n && i <= list.size(); ++i) {
      // This is a copy rather than a reference, so the name stays valid even if the list changes
      // during event processing.
      const std::string file = list[i - 1];
      const FileProgress progress = file_progress(kPrefixes[row], i, n);
      ui.write_property(mw::标签EX13, Property::caption, progress.text);
      ui.write_property(mw::进度条EX4, Property::progress_position, progress.bar);
      ui.write_property(mw::标签EX14, Property::caption, progress.percent);
      // A large file would hold the window thread for its whole copy: it keeps the window alive as it goes.
      if (!copy_into_tree(app.ports.files, file, source, tree, target, keep_alive)) failures.add(file);
      ui.process_events();
      ui.pumping_wait(50, 0);
    }
  }

  ui.write_property(mw::图片按钮EX7, Property::disabled, 0);
  app.state.busy_state = app::BusyState::Idle;
  // When there are no failures, or the user answers OK, the page moves on. Any other answer
  // returns and leaves the user on DataBackupPage with the button enabled again.
  if (failures.count > 0 &&
      ui.message_box(go_on_without_files_question(failures), "提示", ui::MessageBoxStyle::ok_cancel) !=
          ui::MessageBoxAnswer::ok) {
    return;
  }
  app::select_page(app, app::MainPage::ImageListPage);
  catalog::load_image_catalog(app);
}

}  // namespace korvane::databackup
