// DataBackupPage: the main page's backup on the window thread, then the image list.
#include "user_folders_fixture.h"

namespace korvane::databackup {
namespace {

namespace mw = forms::main_window;
using Texts = std::vector<std::string>;
using Numbers = std::vector<std::int64_t>;
using testing_support::kDesktop;
using testing_support::kDocuments;
using testing_support::kFavorites;
using ui::Property;

class MainPageBackupTest : public testing_support::UserFoldersTest {
 protected:
  // The environment checks' next button, on the page the checks end on.
  void next_from_checks() {
    show_page(app::MainPage::EnvironmentCheckPage);
    click(mw::图片按钮EX6);
  }
  // From the environment checks' next button, with `boxes` ticked, then the backup.
  void back_up(std::initializer_list<ui::Control> boxes) {
    next_from_checks();
    for (ui::Control box : boxes) tick(box);
    m.ui.writes.clear();
    click(mw::图片按钮EX7);
  }
  std::int64_t page() { return m.ui.number(mw::选择夹EX1, Property::current_page); }
  // A request whose path ends in config.txt is how these tests tell that the image list was
  // fetched after the backup.
  bool catalog_fetched() const {
    for (const auto& exchange : m.http.exchanges)
      if (exchange.path.ends_with("config.txt")) return true;
    return false;
  }
};

TEST_F(MainPageBackupTest, NextButtonShowsThePageReadyForANewBackup) {
  run([&] {
    for (auto box : {mw::选择框EX1, mw::选择框EX2, mw::选择框EX3}) tick(box);
    // Leftover captions and progress from an earlier run are written first, so the checks below
    // prove the next button resets them.
    m.ui.write_property(mw::标签EX13, Property::caption, std::string("当前我的文档备份3/4"));
    m.ui.write_property(mw::标签EX14, Property::caption, std::string("75.00%"));
    m.ui.write_property(mw::进度条EX4, Property::progress_position, 75);
    next_from_checks();
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(m.ui.text(mw::标签EX12, Property::caption), "E:\\tesmo\\备份资料");
    EXPECT_EQ(m.ui.text(mw::标签EX13, Property::caption), "准备备份...");
    EXPECT_EQ(m.ui.text(mw::标签EX14, Property::caption), "0%");
    EXPECT_EQ(m.ui.number(mw::进度条EX4, Property::progress_position), 0);
    for (auto box : {mw::选择框EX1, mw::选择框EX2, mw::选择框EX3}) EXPECT_EQ(m.ui.number(box, Property::ticked), 0);
  });
}

TEST_F(MainPageBackupTest, OneFolderOfFourFilesThenTheImageList) {
  fill(kDocuments, 4);
  run([&] {
    const std::int64_t started = m.ui.now_ms();
    back_up({mw::选择框EX1});
    // The label counts files in the current folder as n/total, one write per file.
    EXPECT_EQ(m.ui.texts_written(mw::标签EX13),
              (Texts{"当前我的文档备份1/4", "当前我的文档备份2/4", "当前我的文档备份3/4", "当前我的文档备份4/4"}));
    // Progress is n·100/total. With 4 files that gives 25, 50, 75 and 100, and the percentage
    // label shows the same values with two decimals.
    EXPECT_EQ(m.ui.numbers_written(mw::进度条EX4, Property::progress_position), (Numbers{25, 50, 75, 100}));
    EXPECT_EQ(m.ui.texts_written(mw::标签EX14), (Texts{"25.00%", "50.00%", "75.00%", "100.00%"}));
    // The backup button is disabled during the copy and enabled again afterwards.
    EXPECT_EQ(m.ui.numbers_written(mw::图片按钮EX7, Property::disabled), (Numbers{1, 0}));
    // At least 50 ms passes per file, so four files take 200 ms or more on the simulated clock.
    EXPECT_GE(m.ui.now_ms() - started, 4 * 50);
    for (int i = 1; i <= 4; ++i) {
      const std::string name = "f" + std::to_string(i) + ".txt";
      EXPECT_EQ(m.files.bytes_of("E:\\tesmo\\备份资料\\我的文档\\" + name), "bytes " + std::to_string(i));
    }
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(app.state.busy_state, app::BusyState::Idle);
    EXPECT_TRUE(catalog_fetched());
    EXPECT_TRUE(m.ui.messages.empty());
  });
}

TEST_F(MainPageBackupTest, EachFolderCountsAfreshAndABoxCountsAsItIsWhenItsTurnComes) {
  fill(kDocuments, 4);
  fill(kDesktop, 2);
  fill(kFavorites, 3);
  run([&] {
    // At 75 ms the documents are still copying. Desktop EX3 is ticked and favorites EX2 is
    // unticked, so each box is read only when its folder's turn comes.
    m.ui.at(m.ui.now_ms() + 75, [&] {
      tick(mw::选择框EX3);
      m.ui.write_property(mw::选择框EX2, Property::ticked, 0);
    });
    back_up({mw::选择框EX1, mw::选择框EX2});
    EXPECT_EQ(m.ui.texts_written(mw::标签EX13),
              (Texts{"当前我的文档备份1/4", "当前我的文档备份2/4", "当前我的文档备份3/4", "当前我的文档备份4/4",
                     "当前系统桌面备份1/2", "当前系统桌面备份2/2"}));
    // Progress restarts for each folder: the two desktop files give 50, then 100.
    EXPECT_EQ(m.ui.numbers_written(mw::进度条EX4, Property::progress_position), (Numbers{25, 50, 75, 100, 50, 100}));
    EXPECT_FALSE(m.files.file_exists("E:\\tesmo\\备份资料\\我的收藏夹"));
    EXPECT_EQ(m.files.bytes_of("E:\\tesmo\\备份资料\\系统桌面\\f2.txt"), "bytes 2");
  });
}

TEST_F(MainPageBackupTest, NothingTickedAnEmptyFolderOrOneWithoutAPathGoStraightOn) {
  // With favorites removed, the shell gives no path for that folder.
  m.shell.folders.erase(platform::SpecialFolder::favorites);
  run([&] {
    back_up({});
    EXPECT_EQ(page(), 4);
    EXPECT_TRUE(m.ui.texts_written(mw::标签EX13).empty());

    // The empty Documents folder is searched but writes no label text. Favorites, which has no
    // path, is never searched, and the page still moves on.
    back_up({mw::选择框EX1, mw::选择框EX2});  // Documents empty, Favorites unknown
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(m.ui.text(mw::标签EX13, Property::caption), "准备备份...");
    EXPECT_EQ(m.files.searched, (std::vector<std::string>{kDocuments}));
    EXPECT_EQ(app.state.busy_state, app::BusyState::Idle);
    EXPECT_TRUE(m.ui.messages.empty());
  });
}

TEST_F(MainPageBackupTest, DocumentsAtTheRootOfTheWorkingRootsDriveAreBackedUpWithoutTheTree) {
  // Documents sits at the root of E:, the drive that holds the working root. The copy must leave
  // E:\tesmo out, so only the contract is counted: 1/1.
  m.shell.folders[platform::SpecialFolder::my_documents] = "E:\\";
  m.files.add_file("E:\\合同.pdf", "contract");
  m.files.add_file("E:\\tesmo\\win10.gho", "image");
  run([&] {
    back_up({mw::选择框EX1});
    EXPECT_EQ(m.ui.texts_written(mw::标签EX13), (Texts{"当前我的文档备份1/1"}));
    EXPECT_EQ(m.files.bytes_of("E:\\tesmo\\备份资料\\我的文档\\合同.pdf"), "contract");
    EXPECT_FALSE(m.files.file_exists("E:\\tesmo\\备份资料\\我的文档\\tesmo"));
  });
}

TEST_F(MainPageBackupTest, AProgramClosedMidCopyLeavesTheEarlierCopyWhole) {
  const std::string copy = std::string(testing_support::kTree) + "我的文档\\报告.doc";
  m.files.add_file(std::string(kDocuments) + "报告.doc", "this week's report");
  m.files.add("E:\\tesmo");
  m.files.add("E:\\tesmo\\备份资料");
  m.files.add("E:\\tesmo\\备份资料\\我的文档");
  m.files.add_file(copy, "last week's report");
  // The hook clears itself so it fires only once. It queues OK for the close question and asks the
  // window to close while the copy is still in flight.
  m.files.mid_copy = [&](const std::string&) {
    m.files.mid_copy = nullptr;
    m.ui.answers.push_back(ui::MessageBoxAnswer::ok);  // 是否关闭…: OK
    m.ui.request_close(mw::kWindow);
  };
  // The program's end propagates as ProgramEnded here, so start_program is called directly instead
  // of through run.
  EXPECT_THROW(
      {
        m.ui.at(100, [&] { back_up({mw::选择框EX1}); });
        app::start_program(m.app);
      },
      fakes::ProgramEnded);
  EXPECT_EQ(m.files.bytes_of(copy), "last week's report");
}

TEST_F(MainPageBackupTest, FilesNotBackedUpAreToldBeforeTheImageList) {
  fill(kDocuments, 3);
  m.files.locked.insert(fakes::FakeFileSystem::normalise(std::string(kDocuments) + "f2.txt"));
  // The single queued answer is cancel, for the message about files that were not backed up.
  m.ui.answers = {ui::MessageBoxAnswer::cancel};
  run([&] {
    back_up({mw::选择框EX1});
    // The locked f2.txt still gets its n/3 label write even though its copy failed.
    EXPECT_EQ(m.ui.texts_written(mw::标签EX13).size(), 3u);  // the failed file still counts
    ASSERT_EQ(m.ui.messages.size(), 1u);
    EXPECT_EQ(m.ui.messages[0].caption, "提示");
    EXPECT_EQ(m.ui.messages[0].style, ui::MessageBoxStyle::ok_cancel);
    EXPECT_EQ(m.ui.messages[0].text,
              "有 1 个文件未能备份，第一个是：C:\\Users\\me\\Documents\\f2.txt\n"
              "重装系统会清空系统盘，这些文件将会丢失。是否继续？");
    // Cancel: the page stays, ready to try again.
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(m.ui.number(mw::图片按钮EX7, Property::disabled), 0);
    EXPECT_EQ(app.state.busy_state, app::BusyState::Idle);
    EXPECT_FALSE(catalog_fetched());

    back_up({mw::选择框EX1});  // OK this time
    EXPECT_EQ(m.ui.messages.size(), 2u);
    EXPECT_EQ(page(), 4);
  });
}

}  // namespace
}  // namespace korvane::databackup
