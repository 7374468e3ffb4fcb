// The program's start and end, and MainWindow's shell handlers, on the
// simulated machine and the scripted UI.
#include <gtest/gtest.h>

#include "app/close.h"
#include "app/navigation.h"
#include "app/start.h"
#include "fakes/fake_machine.h"
#include "forms/main_window.h"

namespace korvane::app {
namespace {

namespace mw = forms::main_window;
using fakes::ProgramEnded;
using ui::MessageBoxAnswer;
using ui::Property;

// Each test builds a new FakeMachine. Giving E: 40 GiB free makes E:\tesmo the working root unless
// a test changes the drives.
class MainWindowTest : public testing::Test {
 protected:
  MainWindowTest() { m.drives.set_free_gib('E', 40); }

  // Starts the program; `script` runs inside its message loop at 100 ms.
  // Returns the exit code the process would end with.
  int run(std::function<void()> script) {
    // Queued at 100 ms of simulated time, before the program starts, so the script runs from
    // inside the message loop that start_program pumps.
    m.ui.at(100, std::move(script));
    try {
      // The exit code is read only from the ProgramEnded that end_program or a fatal error throws.
      // If nothing throws, run returns 999, which no test expects.
      const int code = start_program(m.app);
      m.program.end_program(code);
    } catch (const ProgramEnded& ended) {
      // Kept so FatalErrorSkipsTheExitRoutine can check the text passed to fatal_error.
      fatal_detail = ended.fatal_detail;
      return ended.code;
    }
    return 999;
  }

  int release_count() {
    // release_globals empties the state and destroys the list icon's image list.
    int destroyed = 0;
    // Every image list's destroy count is summed, so 1 means the release ran exactly once and 0
    // means it never ran.
    for (const auto& [handle, list] : m.ui.image_lists) destroyed += list.destroyed;
    return destroyed;
  }

  fakes::FakeMachine m;
  // Names the machine's App, so tests can read and set its state directly.
  App& app = m.app;
  std::string fatal_detail;
};

TEST_F(MainWindowTest, StartsInItsStartingState) {
  run([&] {
    EXPECT_EQ(m.ui.text(mw::window, Property::caption), "Korvane一键重装系统");
    EXPECT_EQ(m.ui.text(mw::标签EX35, Property::caption), "版本：2.2.1");
    // Only the home button starts selected, and it goes with page 1 of the tab control, as
    // HomeButtonObeysTheBusyState also shows.
    EXPECT_EQ(m.ui.number(mw::图片按钮EX3, Property::selected), 1);
    for (auto button : {mw::图片按钮EX2, mw::图片按钮EX4, mw::图片按钮EX5})
      EXPECT_EQ(m.ui.number(button, Property::selected), 0);
    EXPECT_EQ(m.ui.number(mw::选择夹EX1, Property::current_page), 1);
    EXPECT_EQ(app.state.working_root, "E:\\tesmo");
    EXPECT_EQ(app.state.display_name, "Korvane一键装机");
    EXPECT_EQ(app.state.boot_entry_title, "Korvane一键装机");
    EXPECT_TRUE(m.ui.tray_icon_present);
    EXPECT_EQ(m.ui.tray_tip, "Korvane一键装机");
    // The catalogue icon list must exist by now; `at` throws if its handle was never registered.
    const auto& list = m.ui.image_lists.at(*app.state.catalog_icon_list);
    EXPECT_EQ(list.width, 56);
    EXPECT_EQ(list.height, 53);
    EXPECT_EQ(list.images, 1);
    EXPECT_EQ(m.shell.shortcuts.at("C:\\Users\\me\\Desktop\\Korvane一键装机.lnk"),
              "C:\\Program Files\\Korvane\\korvane.exe");
    // No answers are queued, so the close question is answered OK and the loop ends.
    m.ui.request_close(mw::kWindow);
  });
}

TEST_F(MainWindowTest, TheWorkingRootStaysOffTheDriveThatHoldsWindows) {
  // With Windows on E:, that drive is passed over and F:, the next drive with enough free space,
  // is chosen.
  m.shell.folders[platform::SpecialFolder::windows] = "E:\\Windows\\";
  m.drives.set_free_gib('F', 40);
  run([&] {
    EXPECT_EQ(app.state.working_root, "F:\\tesmo");
    m.ui.request_close(mw::kWindow);
  });
}

TEST_F(MainWindowTest, MissingDesktopFolderPutsTheShortcutNextToTheProgram) {
  m.shell.folders.clear();
  run([&] { m.ui.request_close(mw::kWindow); });
  // Without a desktop folder the shortcut is made under its bare file name, with no folder in
  // front.
  EXPECT_EQ(m.shell.shortcuts.count("Korvane一键装机.lnk"), 1u);
}

TEST_F(MainWindowTest, OrdinaryCloseOkCleansUpAndEndsWithZero) {
  const int code = run([&] { m.ui.request_close(mw::kWindow); });
  EXPECT_EQ(code, 0);
  ASSERT_EQ(m.ui.messages.size(), 1u);
  EXPECT_EQ(m.ui.messages[0].text, "是否关闭Korvane一键装机！");
  EXPECT_EQ(m.ui.messages[0].caption, "提示");
  EXPECT_EQ(m.ui.messages[0].style, ui::MessageBoxStyle::ok_cancel);
  // The close writes these two interval values, in this order, after the OK.
  EXPECT_EQ(m.ui.interval_writes, (std::vector<std::int64_t>{999999, 999999999}));
  EXPECT_FALSE(m.ui.tray_icon_present);
  // The script starts at 100 ms and the clean-up waits 1000 ms, so the clock ends at 1100.
  EXPECT_EQ(m.ui.now_ms(), 1100) << "one second of clean-up wait";
  // No task is running, so shutting the engine down takes only the uninitialise call.
  EXPECT_EQ(m.engine_sdk.calls, std::vector<std::string>{"XL_UnInit"});
  EXPECT_EQ(release_count(), 1);
  // release_globals has emptied the state, so the working root is gone.
  EXPECT_TRUE(app.state.working_root.empty());
}

TEST_F(MainWindowTest, CloseCancelKeepsEverything) {
  // Only one answer is queued. After it is used, later boxes get OK, as in the test above.
  m.ui.answers = {MessageBoxAnswer::cancel};
  const int code = run([&] {
    m.ui.request_close(mw::kWindow);
    EXPECT_TRUE(m.ui.is_open(mw::kWindow));
    EXPECT_TRUE(m.ui.tray_icon_present);
    EXPECT_TRUE(m.ui.interval_writes.empty());
    // The cancelled close wrote no intervals and left the window and tray icon, so this second
    // close does all the clean-up.
    m.ui.request_close(mw::kWindow);  // OK this time
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(release_count(), 1);
}

TEST_F(MainWindowTest, CloseWhileWorkingAsksTheOrdinaryQuestion) {
  run([&] {
    app.state.busy_state = BusyState::Working;
    m.ui.request_close(mw::kWindow);
  });
  // The Working state asks the same question as Idle; only Downloading gets the download warning.
  EXPECT_EQ(m.ui.messages.at(0).text, "是否关闭Korvane一键装机！");
}

TEST_F(MainWindowTest, CloseDuringDownloadLetsTheWindowGoThenEndsWithZero) {
  m.ui.answers = {MessageBoxAnswer::cancel, MessageBoxAnswer::ok};
  const int code = run([&] {
    app.state.busy_state = BusyState::Downloading;
    m.ui.request_close(mw::kWindow);
    EXPECT_TRUE(m.ui.is_open(mw::kWindow)) << "Cancel keeps the download";
    m.ui.request_close(mw::kWindow);
    EXPECT_FALSE(m.ui.is_open(mw::kWindow));
  });
  EXPECT_EQ(code, 0);
  // The second box carries the download warning; OK on it lets the window close inside the script.
  EXPECT_EQ(m.ui.messages.at(1).text, "正在下载系统中，关闭程序将会中断下载！");
  EXPECT_FALSE(m.ui.tray_icon_present);
  EXPECT_EQ(release_count(), 1) << "the exit routine runs once, after the loop";
}

TEST_F(MainWindowTest, TrayExitStopsTheTaskShutsTheEngineDownAndEndsWithZero) {
  // With stop_result 0, the stop call is followed by a force stop on the same task id before
  // uninitialise.
  m.engine_sdk.stop_result = 0;
  const int code = run([&] {
    app.state.busy_state = BusyState::Downloading;
    app.state.current_task_id = 5;
    m.ui.raise(mw::exit_program_item, ui::Event::menu_chosen);
  });
  EXPECT_EQ(code, 0);
  // The tray menu's exit shows no box, even during a download.
  EXPECT_TRUE(m.ui.messages.empty()) << "the tray exit asks nothing";
  EXPECT_EQ(m.engine_sdk.calls, (std::vector<std::string>{"XL_StopTask 5", "XL_ForceStopTask 5", "XL_UnInit"}));
  EXPECT_EQ(release_count(), 1);
  EXPECT_EQ(app.state.busy_state, BusyState::Idle) << "released with the rest of the state";
  EXPECT_EQ(app.state.current_task_id, 0);
  EXPECT_FALSE(app.state.download_engine);
}

TEST_F(MainWindowTest, StartWritesTheEngineFiles) {
  m.resources.files["xldl.dll"] = "MZ engine";
  run([&] { m.ui.request_close(mw::kWindow); });
  // The start copies the engine DLL from the program's resources into C:\wkt and writes a 40-byte
  // id.dat under its download folder.
  EXPECT_EQ(m.files.read_file("C:\\wkt\\xldl.dll"), "MZ engine");
  const auto id_dat = m.files.read_file("C:\\wkt\\download\\id.dat");
  ASSERT_TRUE(id_dat);
  EXPECT_EQ(id_dat->size(), 40u);
}

TEST_F(MainWindowTest, FatalErrorSkipsTheExitRoutine) {
  // A fatal error ends with -1 and its detail, and the exit routine never runs, so the state is
  // still set afterwards.
  const int code = run([&] { m.program.fatal_error("载入窗口模板数据段出错!"); });
  EXPECT_EQ(code, -1);
  EXPECT_EQ(fatal_detail, "载入窗口模板数据段出错!");
  EXPECT_EQ(release_count(), 0);
  EXPECT_FALSE(app.state.working_root.empty()) << "nothing was released";
}

TEST_F(MainWindowTest, ExitRoutineRunsOnceWhateverTheEnd) {
  run([&] {
    // Running the routines by hand and then ending still releases only once, so the routine runs
    // at most one time per process.
    m.program.routines.run_all();
    m.program.end_program(0);
  });
  EXPECT_EQ(release_count(), 1);
}

TEST_F(MainWindowTest, HomeButtonObeysTheBusyState) {
  run([&] {
    m.ui.write_property(mw::选择夹EX1, Property::current_page, 7);
    m.ui.write_property(mw::图片按钮EX4, Property::selected, 1);
    m.ui.write_property(mw::图片按钮EX3, Property::selected, 0);

    // While Working, the home click does nothing and shows no box: page 7 stays.
    app.state.busy_state = BusyState::Working;
    m.ui.raise(mw::图片按钮EX3, ui::Event::clicked);
    EXPECT_TRUE(m.ui.messages.empty());
    EXPECT_EQ(m.ui.number(mw::选择夹EX1, Property::current_page), 7);

    // While Downloading, the click shows an information box and changes neither the page nor the
    // selection.
    app.state.busy_state = BusyState::Downloading;
    m.ui.raise(mw::图片按钮EX3, ui::Event::clicked);
    ASSERT_EQ(m.ui.messages.size(), 1u);
    EXPECT_EQ(m.ui.messages[0].text, "正在下载系统，无法操作！");
    EXPECT_EQ(m.ui.messages[0].caption, "信息：");
    EXPECT_EQ(m.ui.number(mw::选择夹EX1, Property::current_page), 7);
    EXPECT_EQ(m.ui.number(mw::图片按钮EX4, Property::selected), 1);

    // When Idle, the click goes to page 1 and moves the selection from EX4 to EX3, but leaves
    // EX2's state alone.
    app.state.busy_state = BusyState::Idle;
    m.ui.write_property(mw::图片按钮EX2, Property::selected, 1);
    m.ui.raise(mw::图片按钮EX3, ui::Event::clicked);
    EXPECT_EQ(m.ui.number(mw::选择夹EX1, Property::current_page), 1);
    EXPECT_EQ(m.ui.number(mw::图片按钮EX3, Property::selected), 1);
    EXPECT_EQ(m.ui.number(mw::图片按钮EX4, Property::selected), 0);
    EXPECT_EQ(m.ui.number(mw::图片按钮EX2, Property::selected), 1) << "the official-site button keeps its state";
    m.ui.request_close(mw::kWindow);
  });
}

TEST_F(MainWindowTest, TrayActionsAndMinimise) {
  run([&] {
    // Only caption button 1 hides the window, and it also sets window_position to 2.
    m.ui.raise(mw::窗口EX1, ui::Event::caption_button_clicked, {2});
    EXPECT_EQ(m.ui.number(mw::window, Property::visible), 1) << "only button 1 hides";
    m.ui.raise(mw::窗口EX1, ui::Event::caption_button_clicked, {1});
    EXPECT_EQ(m.ui.number(mw::window, Property::visible), 0);
    EXPECT_EQ(m.ui.number(mw::window, Property::window_position), 2);

    // Tray actions 1 and 2 both show the window and set window_position to 1.
    for (int action : {1, 2}) {
      m.ui.write_property(mw::window, Property::visible, 0);
      m.ui.raise(mw::window, ui::Event::tray_icon_event, {action});
      EXPECT_EQ(m.ui.number(mw::window, Property::visible), 1) << action;
      EXPECT_EQ(m.ui.number(mw::window, Property::window_position), 1) << action;
    }
    // Action 3 pops up the tray menu instead of showing the window.
    m.ui.raise(mw::window, ui::Event::tray_icon_event, {3});
    EXPECT_EQ(m.ui.popped_menus, std::vector<ui::Control>{mw::tray_menu});

    m.ui.write_property(mw::window, Property::visible, 0);
    // Any other tray action is ignored: the window stays hidden and no further menu is popped up.
    for (int action : {0, 4, 5, 512}) m.ui.raise(mw::window, ui::Event::tray_icon_event, {action});
    EXPECT_EQ(m.ui.number(mw::window, Property::visible), 0);
    EXPECT_EQ(m.ui.popped_menus.size(), 1u);

    // The tray menu's show item makes the window visible again.
    m.ui.raise(mw::show_main_window_item, ui::Event::menu_chosen);
    EXPECT_EQ(m.ui.number(mw::window, Property::visible), 1);
    m.ui.request_close(mw::kWindow);
  });
}

TEST_F(MainWindowTest, WebPagesAndWorkingRoot) {
  std::string site;
  run([&] {
    site = app.state.server_base_url;
    // Six actions open six URLs, in this order: EX2 (0), the official-site item (1), EX5 (2), EX13
    // (3), label EX38 (4) and label EX37 (5). The first two open the server base URL.
    m.ui.raise(mw::图片按钮EX2, ui::Event::clicked);
    m.ui.raise(mw::official_site_item, ui::Event::menu_chosen);
    m.ui.raise(mw::图片按钮EX5, ui::Event::clicked);
    m.ui.raise(mw::图片按钮EX13, ui::Event::clicked);
    m.ui.raise(mw::标签EX38, ui::Event::label_released);
    m.ui.raise(mw::标签EX37, ui::Event::label_released);
    // The working root is opened with a shell execute rather than as a URL, so it is recorded in
    // `executed`.
    open_working_root(app);
    m.ui.request_close(mw::kWindow);
  });
  ASSERT_EQ(m.shell.opened_urls.size(), 6u);
  EXPECT_FALSE(site.empty());
  EXPECT_EQ(m.shell.opened_urls[0], site);
  EXPECT_EQ(m.shell.opened_urls[1], site);
  EXPECT_EQ(m.shell.opened_urls[3], m.shell.opened_urls[4]) << "both guide links open the same page";
  EXPECT_EQ(m.shell.executed, std::vector<std::string>{"E:\\tesmo"});
}

}  // namespace
}  // namespace korvane::app
