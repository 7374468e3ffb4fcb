// DataBackupWindow and DataRestoreWindow: their runs on the worker, opened
// from the tools page of the program on the simulated machine.
#include "forms/data_backup_window.h"
#include "forms/data_restore_window.h"
#include "user_folders_fixture.h"

namespace korvane::databackup {
namespace {

namespace mw = forms::main_window;
namespace bw = forms::data_backup_window;
namespace rw = forms::data_restore_window;
using Texts = std::vector<std::string>;
using Numbers = std::vector<std::int64_t>;
using testing_support::kDesktop;
using testing_support::kDocuments;
using testing_support::kFavorites;
using ui::Property;

// Fixture for both data dialogs. It builds on the base class's machine, page, click, tick, fill
// and run helpers.
class DataDialogsTest : public testing_support::UserFoldersTest {
 protected:
  // Opens a dialog from its button on the tools page; `in_dialog` runs once
  // it is up and the dialog has closed when this returns.
  void in_dialog(ui::Control opener, std::function<void()> script) {
    // The openers are on the backup-and-restore page, so that page is shown first.
    show_page(app::MainPage::BackupRestorePage);
    // Scheduled before the click because the click doesn't return until the dialog has closed. A
    // script registered afterwards would never run inside the dialog.
    m.ui.at(m.ui.now_ms() + 10, std::move(script));
    click(opener);
  }
  // Ticks the boxes and starts the run; returns when the run has ended.
  void run_backup(std::initializer_list<ui::Control> boxes) {
    in_dialog(mw::图片按钮EX9, [&, boxes] {
      for (ui::Control box : boxes) tick(box);
      // Starts the run; the click returns once the run has ended and the completion box has been
      // dismissed.
      click(bw::按钮1);
    });
  }
  void run_restore(std::initializer_list<ui::Control> boxes) {
    in_dialog(mw::图片按钮EX10, [&, boxes] {
      for (ui::Control box : boxes) tick(box);
      click(rw::按钮1);
    });
  }
};

// Three files give i-of-n texts 1/3 to 3/3, bars 33, 66 and 100, and two-decimal percentages. The
// start button is disabled for the run and enabled again afterwards. One completion box is shown
// and the dialog closes itself.
TEST_F(DataDialogsTest, BackupShowsEachFileThenTheEndAndCloses) {
  fill(kDocuments, 3);
  run([&] {
    run_backup({bw::选择框1});
    EXPECT_EQ(m.ui.texts_written(bw::透明标签2),
              (Texts{"当前我的文档备份1/3", "当前我的文档备份2/3", "当前我的文档备份3/3", "备份完成"}));
    EXPECT_EQ(m.ui.numbers_written(bw::进度条1, Property::progress_position), (Numbers{33, 66, 100}));
    EXPECT_EQ(m.ui.texts_written(bw::透明标签1), (Texts{"33.33%", "66.67%", "100.00%"}));
    EXPECT_EQ(m.ui.numbers_written(bw::按钮1, Property::disabled), (Numbers{1, 0}));
    ASSERT_EQ(m.ui.messages.size(), 1u);
    EXPECT_EQ(m.ui.messages[0].text, "资料备份完成");
    EXPECT_EQ(m.ui.messages[0].caption, "信息：");
    EXPECT_EQ(m.ui.messages[0].style, ui::MessageBoxStyle::ok);
    EXPECT_FALSE(m.ui.is_open(bw::kWindow));
    EXPECT_EQ(m.files.bytes_of("E:\\tesmo\\备份资料\\我的文档\\f3.txt"), "bytes 3");
    EXPECT_EQ(app.state.busy_state, app::BusyState::Idle);  // never touched
  });
}

// A box ticked 100 ms in, while row 1 is still being copied, is still copied in this run. An empty
// folder writes no text. Each row counts its own files: 4 files give 25 to 100, then 2 files give
// 50 and 100.
TEST_F(DataDialogsTest, RowsCountAfreshEmptyOrNamelessRowsShowNothing) {
  fill(kDocuments, 4);
  fill(kDesktop, 2);
  run([&] {
    m.ui.at(m.ui.now_ms() + 100, [&] { tick(bw::选择框3); });  // while row 1 is copied
    run_backup({bw::选择框1, bw::选择框2});                        // Favorites is empty
    EXPECT_EQ(m.ui.texts_written(bw::透明标签2),
              (Texts{"当前我的文档备份1/4", "当前我的文档备份2/4", "当前我的文档备份3/4", "当前我的文档备份4/4",
                     "当前系统桌面备份1/2", "当前系统桌面备份2/2", "备份完成"}));
    EXPECT_EQ(m.ui.numbers_written(bw::进度条1, Property::progress_position), (Numbers{25, 50, 75, 100, 50, 100}));

    // Opened again: the template's state. Nothing ticked: the end at once.
    m.ui.messages.clear();
    m.ui.writes.clear();
    // Removes the favorites folder so the ticked second row has no folder to copy from.
    m.shell.folders.erase(platform::SpecialFolder::favorites);
    m.files.searched.clear();
    in_dialog(mw::图片按钮EX9, [&] {
      EXPECT_EQ(m.ui.text(bw::透明标签2, Property::caption), "准备备份");
      EXPECT_EQ(m.ui.number(bw::选择框1, Property::ticked), 0);
      tick(bw::选择框2);  // a row whose folder the system cannot name
      click(bw::按钮1);
    });
    // A row without a folder triggers no search at all, and the run goes straight to its end text.
    EXPECT_TRUE(m.files.searched.empty());
    EXPECT_EQ(m.ui.texts_written(bw::透明标签2), (Texts{"备份完成"}));
    EXPECT_EQ(m.ui.text(bw::透明标签1, Property::caption), "");  // closed
    EXPECT_EQ(m.ui.messages.size(), 1u);
  });
}

// The backup holds a file in a subfolder. The restore counts both files as 1/2 and 2/2, recreates
// the subfolder, and replaces the older a.txt. It leaves a file found only in the user's folder
// alone and doesn't touch the backup copies. A ticked row with no backup folder shows nothing.
TEST_F(DataDialogsTest, RestoreCopiesBackRecreatingFoldersAndReplacingOlderFiles) {
  m.files.add("E:\\tesmo\\备份资料");
  m.files.add("E:\\tesmo\\备份资料\\我的文档");
  m.files.add_file("E:\\tesmo\\备份资料\\我的文档\\a.txt", "saved a");
  m.files.add("E:\\tesmo\\备份资料\\我的文档\\新建文件夹");
  m.files.add_file("E:\\tesmo\\备份资料\\我的文档\\新建文件夹\\b.txt", "saved b");
  m.files.add_file(std::string(kDocuments) + "a.txt", "older a");
  m.files.add_file(std::string(kDocuments) + "only mine.txt", "kept");
  run([&] {
    run_restore({rw::选择框1, rw::选择框2});  // Favorites was never backed up
    EXPECT_EQ(m.ui.texts_written(rw::透明标签2), (Texts{"当前我的文档恢复1/2", "当前我的文档恢复2/2", "恢复完成"}));
    EXPECT_EQ(m.ui.numbers_written(rw::进度条1, Property::progress_position), (Numbers{50, 100}));
    EXPECT_EQ(m.ui.texts_written(rw::透明标签1), (Texts{"50.00%", "100.00%"}));
    ASSERT_EQ(m.ui.messages.size(), 1u);
    EXPECT_EQ(m.ui.messages[0].text, "恢复备份完成");
    EXPECT_FALSE(m.ui.is_open(rw::kWindow));
  });
  EXPECT_EQ(m.files.bytes_of(std::string(kDocuments) + "a.txt"), "saved a");
  EXPECT_EQ(m.files.bytes_of(std::string(kDocuments) + "新建文件夹\\b.txt"), "saved b");
  EXPECT_EQ(m.files.bytes_of(std::string(kDocuments) + "only mine.txt"), "kept");
  EXPECT_EQ(m.files.bytes_of("E:\\tesmo\\备份资料\\我的文档\\a.txt"), "saved a");
}

// Every original file is removed before the restore, together with the favorites subfolder. The
// restore must therefore recreate the tree, including a hidden file in a subfolder, and keep the
// read-only attribute.
TEST_F(DataDialogsTest, BackupThenRestoreIntoEmptiedFoldersGivesTheSameFiles) {
  fill(kDocuments, 2);
  m.files.add(std::string(kFavorites) + "链接");
  m.files.add_file(std::string(kFavorites) + "链接\\网站.url", "[InternetShortcut]", platform::file_attribute::hidden);
  m.files.add_file(std::string(kDesktop) + "只读.txt", "ro", platform::file_attribute::read_only);
  const auto before = m.files.contents;
  run([&] {
    run_backup({bw::选择框1, bw::选择框2, bw::选择框3});
    for (const auto& [path, bytes] : before) m.files.contents.erase(path), m.files.existing.erase(path);
    m.files.existing.erase(fakes::FakeFileSystem::normalise(std::string(kFavorites) + "链接"));
    run_restore({rw::选择框1, rw::选择框2, rw::选择框3});
  });
  for (const auto& [path, bytes] : before) EXPECT_EQ(m.files.bytes_of(path), bytes) << path;
  EXPECT_EQ(m.files.file_attributes(std::string(kDesktop) + "只读.txt"), platform::file_attribute::read_only);
}

// A name near the file system's limit of 255, and a user's own name that
// looks like something of the program's.
TEST_F(DataDialogsTest, ALongNameAndANameLikeAPartialCopyGoThereAndBack) {
  // 245 characters plus ".xlsx" gives a 250-character file name, just under the limit.
  const std::string long_name = std::string(kDocuments) + std::string(245, 'n') + ".xlsx";
  // A user file whose name ends like a partial copy must be copied there and back like any other
  // file.
  const std::string partial_like = std::string(kDocuments) + "账本.xlsx.korvane-partial";
  m.files.add_file(long_name, "long");
  m.files.add_file(partial_like, "ledger");
  run([&] {
    run_backup({bw::选择框1});
    for (const std::string& file : {long_name, partial_like}) m.files.delete_file(file);
    run_restore({rw::选择框1});
    ASSERT_EQ(m.ui.messages.size(), 2u);
    EXPECT_EQ(m.ui.messages[0].text, "资料备份完成");
    EXPECT_EQ(m.ui.messages[1].text, "恢复备份完成");
  });
  EXPECT_EQ(m.files.bytes_of(long_name), "long");
  EXPECT_EQ(m.files.bytes_of(partial_like), "ledger");
}

TEST_F(DataDialogsTest, DocumentsAtTheRootOfTheWorkingRootsDriveAreBackedUpWithoutTheTree) {
  m.shell.folders[platform::SpecialFolder::my_documents] = "E:\\";
  m.files.add_file("E:\\合同.pdf", "contract");
  m.files.add("E:\\tesmo\\备份资料\\我的文档");
  m.files.add_file("E:\\tesmo\\备份资料\\我的文档\\合同.pdf", "an older contract");
  m.files.add_file("E:\\tesmo\\win10.gho", "image");
  run([&] {
    run_backup({bw::选择框1});
    EXPECT_EQ(m.ui.texts_written(bw::透明标签2), (Texts{"当前我的文档备份1/1", "备份完成"}));
    EXPECT_EQ(m.files.bytes_of("E:\\tesmo\\备份资料\\我的文档\\合同.pdf"), "contract");
    EXPECT_FALSE(m.files.file_exists("E:\\tesmo\\备份资料\\我的文档\\tesmo"));

    m.files.add_file("E:\\合同.pdf", "changed since");
    run_restore({rw::选择框1});
    EXPECT_EQ(m.ui.texts_written(rw::透明标签2), (Texts{"当前我的文档恢复1/1", "恢复完成"}));
    EXPECT_EQ(m.files.bytes_of("E:\\合同.pdf"), "contract");
  });
}

// Every user folder since Vista holds one.
TEST_F(DataDialogsTest, ARestoreOverAHiddenSystemDesktopIniIsNoFailure) {
  namespace attr = platform::file_attribute;
  // A hidden, system desktop.ini; restoring over it must succeed and leave the attributes as they
  // were.
  m.files.add_file(std::string(kDocuments) + "desktop.ini", "[.ShellClassInfo]", attr::hidden | attr::system);
  run([&] {
    run_backup({bw::选择框1});
    m.files.add_file(std::string(kDocuments) + "desktop.ini", "[.ShellClassInfo] changed", attr::hidden | attr::system);
    run_restore({rw::选择框1});
    ASSERT_EQ(m.ui.messages.size(), 2u);
    EXPECT_EQ(m.ui.messages[1].text, "恢复备份完成");
  });
  EXPECT_EQ(m.files.bytes_of(std::string(kDocuments) + "desktop.ini"), "[.ShellClassInfo]");
  EXPECT_EQ(m.files.file_attributes(std::string(kDocuments) + "desktop.ini"), attr::hidden | attr::system);
}

// With f1 and f3 locked, the box reports 2 failures and names f1 as the first. The three i-of-n
// texts plus the end text are still written. Only f2 was backed up, so the restore has one file.
// That file fails on the read-only target, and the box names its path in the backup.
TEST_F(DataDialogsTest, FailedCopiesAreToldInTheCompletionBox) {
  fill(kDocuments, 3);
  m.files.locked.insert(fakes::FakeFileSystem::normalise(std::string(kDocuments) + "f1.txt"));
  m.files.locked.insert(fakes::FakeFileSystem::normalise(std::string(kDocuments) + "f3.txt"));
  run([&] {
    run_backup({bw::选择框1});
    ASSERT_EQ(m.ui.messages.size(), 1u);
    EXPECT_EQ(m.ui.messages[0].text, "资料备份完成\n有 2 个文件未能复制，第一个是：C:\\Users\\me\\Documents\\f1.txt");
    EXPECT_EQ(m.ui.texts_written(bw::透明标签2).size(), 4u);  // the failures still count in i of n

    // A restore onto a user's file that refuses to be replaced.
    m.files.set_file_attributes(std::string(kDocuments) + "f2.txt", platform::file_attribute::read_only);
    run_restore({rw::选择框1});
    ASSERT_EQ(m.ui.messages.size(), 2u);
    EXPECT_EQ(m.ui.messages[1].text, "恢复备份完成\n有 1 个文件未能复制，第一个是：E:\\tesmo\\备份资料\\我的文档\\f2.txt");
  });
}

// A close is requested 120 ms into the run. By then two i-of-n texts and one more text have been
// written: f3 is copied and f4 isn't. Nothing is written to the closed window, no box is shown,
// and the dialog's run pointer is cleared. A later dialog then copies all ten files.
TEST_F(DataDialogsTest, ClosingMidRunEndsTheRunAtTheNextFileAndTouchesNothingMore) {
  fill(kDocuments, 10);
  run([&] {
    in_dialog(mw::图片按钮EX9, [&] {
      tick(bw::选择框1);
      m.ui.at(m.ui.now_ms() + 120, [&] { m.ui.request_close(bw::kWindow); });
      click(bw::按钮1);
    });
    EXPECT_FALSE(m.ui.is_open(bw::kWindow));
    EXPECT_EQ(m.ui.texts_written(bw::透明标签2).size(), 3u);
    EXPECT_EQ(m.ui.closed_window_writes, 0);
    EXPECT_TRUE(m.ui.messages.empty());
    EXPECT_EQ(app.state.dialog_backup_run, nullptr);
    EXPECT_TRUE(m.files.file_exists("E:\\tesmo\\备份资料\\我的文档\\f3.txt"));
    EXPECT_FALSE(m.files.file_exists("E:\\tesmo\\备份资料\\我的文档\\f4.txt"));

    // A new dialog runs afresh with a list of its own.
    run_backup({bw::选择框1});
    EXPECT_EQ(m.ui.messages.size(), 1u);
    EXPECT_TRUE(m.files.file_exists("E:\\tesmo\\备份资料\\我的文档\\f10.txt"));
  });
}

TEST_F(DataDialogsTest, WhileTheCompletionBoxIsUpASecondClickWaitsAndAClosePreventsNothing) {
  fill(kDocuments, 2);
  run([&] {
    // Clears itself first, so the hook runs only for the first box.
    m.ui.while_message_box = [&] {
      m.ui.while_message_box = nullptr;
      // This second click comes while the box is still up. It starts no second run: the record
      // still holds two file texts and one end text, and only one box is shown.
      click(bw::按钮1);  // the button is enabled again, the run not yet over
      m.ui.request_close(bw::kWindow);
    };
    run_backup({bw::选择框1});
    EXPECT_EQ(m.ui.messages.size(), 1u);
    EXPECT_EQ(m.ui.texts_written(bw::透明标签2).size(), 3u);
    EXPECT_EQ(m.ui.closed_window_writes, 0);  // the run's own close found the dialog gone
  });
}

}  // namespace
}  // namespace korvane::databackup
