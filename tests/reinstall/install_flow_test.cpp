// From a row's button to the countdown: the download, its progress texts and
// every way the flow ends.
#include "reinstall/install_flow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/download_engine.h"
#include "engine/progress_text.h"
#include "forms/reboot_countdown_window.h"
#include "running_program.h"

namespace korvane::reinstall {
namespace {

namespace mw = forms::main_window;
using app::BusyState;
using ui::Property;

// The defaults describe a task in progress with nothing counted yet; ProgressTexts uses status 4
// for a finished task and 1 for an engine error.
struct TaskState {
  std::int32_t status = 3;  // 下载
  std::int64_t total = 0, downloaded = 0;
  float progress = 0;
  std::int32_t speed = 0;
};

// Lays the fields at the offsets engine::task_info_block names, inside a zero-filled block of its
// size, so the code under test reads them as it would an engine answer.
std::string task_block(const TaskState& t) {
  namespace b = engine::task_info_block;
  std::string block(b::size, '\0');
  // memcpy copies each value's raw bytes at its own width: four for status, progress and speed,
  // eight for the two sizes.
  const auto put = [&block](std::size_t at, const auto& value) { std::memcpy(block.data() + at, &value, sizeof value); };
  put(b::status, t.status);
  put(b::total_size, t.total);
  put(b::downloaded_size, t.downloaded);
  put(b::progress, t.progress);
  put(b::speed, t.speed);
  return block;
}

class InstallFlow : public RunningProgram {
 protected:
  bool countdown_open() { return m.ui.is_open(ui::WindowId::RebootCountdownWindow); }
  // Current page of the tab control: 1 is StartPage, 5 is DownloadPage, and kListPage is the image
  // list.
  std::int64_t page() { return m.ui.number(mw::选择夹EX1, Property::current_page); }
  static constexpr std::int64_t kListPage = static_cast<std::int64_t>(app::MainPage::ImageListPage);
};

// Sizes count in 1024s: 1610612736 bytes is 1.5GB, 734003200 is 700MB, and 12637 bytes a second is
// 12.34KB/S. The bar truncates the percent (7.5 to 7, 99.996 to 99) while the text rounds it. The
// connecting text appears in just the two rows whose speed is 0.
TEST_F(InstallFlow, ProgressTexts) {
  const struct {
    const char* what;
    std::optional<TaskState> task;  // nullopt: the engine does not answer
    const char *total, *speed, *downloaded, *percent;
    std::int64_t bar;
    const char* connecting;
  } cases[] = {
      {"downloading", TaskState{3, 1610612736, 734003200, 0.075f, 12637}, "1.5GB", "12.34KB/S", "700MB", "7.50%", 7, ""},
      {"99.996 shows 100.00% with the bar at 99", TaskState{3, 1000, 900, 0.99996f, 10}, "0.98KB", "0.01KB/S",
       "0.88KB", "100.00%", 99, ""},
      {"no time left yet", TaskState{3, 1000, 0, 0, 0}, "0.98KB", "0.00KB/S", "0KB", "0.00%", 0, "网络正在连接中......"},
      {"no answer", std::nullopt, "", "", "", "0.00%", 0, ""},
      {"a NaN fraction and negative counts", TaskState{3, -1, -2048, std::nanf(""), -5}, "0KB", "0.00KB/S", "0KB",
       "0.00%", 0, ""},
      {"a fraction far past the end", TaskState{3, 4096, 2048, 1e28f, 1024}, "4KB", "1.00KB/S", "2KB", "100.00%", 100,
       ""},
      {"an engine error is not shown", TaskState{1, 2048, 1024, 0.5f, 0}, "2KB", "0.00KB/S", "1KB", "50.00%", 50,
       "网络正在连接中......"},
  };
  run([&] {
    for (const auto& c : cases) {
      // A row without a task leaves the engine with no answer to give.
      m.engine_sdk.task_info = c.task ? std::optional(task_block(*c.task)) : std::nullopt;
      // Resetting the interval to 400 before each row lets the check below see whether this call,
      // and not an earlier one, changed it.
      m.ui.write_property(mw::时钟1, Property::interval, 400);
      show_download_progress(app);
      EXPECT_EQ(m.ui.text(mw::标签EX21, Property::caption), c.total) << c.what;
      EXPECT_EQ(m.ui.text(mw::标签EX22, Property::caption), c.speed) << c.what;
      EXPECT_EQ(m.ui.text(mw::标签EX24, Property::caption), c.downloaded) << c.what;
      EXPECT_EQ(m.ui.text(mw::标签EX26, Property::caption), c.percent) << c.what;
      EXPECT_EQ(m.ui.number(mw::进度条EX5, Property::progress_position), c.bar) << c.what;
      EXPECT_EQ(m.ui.text(mw::标签EX41, Property::caption), c.connecting) << c.what;
      EXPECT_EQ(m.ui.number(mw::时钟1, Property::interval), 400) << c.what << ": only 完成 stops the timer";
    }
    // Status 4 still updates the texts on its tick and then sets the timer's interval to 0.
    m.engine_sdk.task_info = task_block({4, 2048, 2048, 1.0f, 0});
    show_download_progress(app);
    EXPECT_EQ(m.ui.text(mw::标签EX26, Property::caption), "100.00%") << "the last tick still writes";
    EXPECT_EQ(m.ui.number(mw::时钟1, Property::interval), 0);
  });
}

// With E:\tesmo\win10.gho already present, clicking row 2 skips the download and opens the
// countdown straight away.
TEST_F(InstallFlow, AnImageAlreadyThereOpensTheCountdownAtOnce) {
  m.files.add_file("E:\\tesmo\\win10.gho", "IMAGE");
  run([&] {
    // The click below returns only after the countdown closes, so this step runs inside it at 150
    // ms and closes it by its close box.
    m.ui.at(150, [&] {
      EXPECT_TRUE(countdown_open());
      EXPECT_EQ(m.ui.number(mw::进度条EX5, Property::progress_position), 100);
      m.ui.request_close(ui::WindowId::RebootCountdownWindow);
    });
    app.state.busy_state = BusyState::Idle;
    // The event data is {row, column}; column 4 is the only column that starts an install.
    m.ui.raise(mw::超级列表框EX1, ui::Event::item_clicked, {2, 4});
    EXPECT_FALSE(countdown_open());
    EXPECT_EQ(page(), 5) << "the close box leaves DownloadPage";
    EXPECT_EQ(app.state.chosen_section, "win10");
    EXPECT_EQ(m.ui.text(mw::标签EX17, Property::caption), "Windows 10");
    EXPECT_EQ(m.ui.text(mw::标签EX19, Property::caption), "E:\\tesmo\\win10.gho");
    EXPECT_EQ(m.ui.text(mw::标签EX21, Property::caption), "") << "the other labels stay";
    EXPECT_EQ(app.state.busy_state, BusyState::Idle);
    // XL_Init alone shows that no task was created for an image that was already there.
    EXPECT_EQ(m.engine_sdk.calls, std::vector<std::string>{"XL_Init"}) << "no task";
    ASSERT_EQ(m.ui.balloons.size(), 1u);
    EXPECT_EQ(m.ui.balloons[0].tip, mw::气球提示框4);
    EXPECT_EQ(m.ui.balloons[0].x, 835);
    EXPECT_EQ(m.ui.balloons[0].y, 25);
    EXPECT_EQ(m.ui.balloons[0].text,
              "   Korvane一键装机\r\n\r\n接下来的过程无需您的干预\r\n下载完成后会自动重启和安装\r\n您可以点击最小化到后台运行");
    // ghostwj.bat is written only when the countdown ends by installing, not when it is closed.
    EXPECT_TRUE(m.files.bytes_of("C:\\ghostwj.bat").empty()) << "nothing written before the countdown ends";
  });
}

TEST_F(InstallFlow, DownloadsWithProgressUntilDoneThenCountsDown) {
  // The engine hands out task id 9 and first reports a quarter of 4096 bytes done.
  m.engine_sdk.next_task_id = 9;
  m.engine_sdk.task_info = task_block({3, 4096, 1024, 0.25f, 1024});
  run([&] {
    // By 1000 ms a tick has shown 25.00%; the answer then switches to finished.
    m.ui.at(1000, [&] {
      EXPECT_EQ(app.state.busy_state, BusyState::Downloading);
      EXPECT_EQ(m.ui.text(mw::标签EX26, Property::caption), "25.00%");
      m.engine_sdk.task_info = task_block({4, 4096, 4096, 1.0f, 0});
    });
    // The tick at 1300 sees 完成; the wait's next 100 ms step opens the countdown.
    m.ui.at(1250, [&] { EXPECT_FALSE(countdown_open()); });
    // By 1450 the flow is back to Idle with the countdown open, and 按钮2 cancels it.
    m.ui.at(1450, [&] {
      EXPECT_TRUE(countdown_open());
      EXPECT_EQ(app.state.busy_state, BusyState::Idle);
      m.ui.raise(forms::reboot_countdown_window::按钮2, ui::Event::clicked);
    });
    m.ui.raise(mw::超级列表框EX1, ui::Event::item_clicked, {1, 4});
    EXPECT_EQ(app.state.current_task_id, 9);
    // calls[0] is XL_Init; the task is created from the entry's address into the working root
    // under the section's name, then started and polled with the id 9 the engine returned.
    EXPECT_EQ(m.engine_sdk.calls[1], "XL_CreateTaskByURL http://host/win7.gho E:\\tesmo win7.gho 1");
    EXPECT_EQ(m.engine_sdk.calls[2], "XL_StartTask 9");
    EXPECT_EQ(m.engine_sdk.calls[3], "XL_QueryTaskInfoEx 9");
    EXPECT_EQ(page(), 1) << "cancelled: StartPage";
    EXPECT_EQ(app.state.busy_state, BusyState::Idle);
  });
}

TEST_F(InstallFlow, EntryWithoutAddressOrRefusedTaskKeepsTheBusyState) {
  run([&] {
    // Row 3 has no address: one message, yet the flow fills the path label, leaves the busy state
    // at Downloading and never starts the timer, since no task was made.
    m.ui.raise(mw::超级列表框EX1, ui::Event::item_clicked, {3, 4});
    ASSERT_EQ(m.ui.messages.size(), 1u);
    EXPECT_EQ(m.ui.messages[0].text, "获取系统下载地址失败！重启软件重试！");
    EXPECT_EQ(m.ui.messages[0].caption, "信息：");
    EXPECT_EQ(m.ui.text(mw::标签EX17, Property::caption), "") << "no name: the flow goes on";
    EXPECT_EQ(m.ui.text(mw::标签EX19, Property::caption), "E:\\tesmo\\bare.gho");
    EXPECT_EQ(app.state.busy_state, BusyState::Downloading);
    EXPECT_EQ(m.engine_sdk.calls, std::vector<std::string>{"XL_Init"}) << "no task";
    EXPECT_EQ(m.ui.number(mw::时钟1, Property::interval), 0);

    app.state.busy_state = BusyState::Idle;
    // The engine now refuses to start and gives id 0; the busy state is reset by hand and the list
    // rebuilt for a fresh click.
    m.engine_sdk.start_result = 0;
    m.engine_sdk.next_task_id = 0;
    show_image_list();
    m.ui.raise(mw::超级列表框EX1, ui::Event::item_clicked, {1, 4});
    EXPECT_EQ(m.ui.messages.size(), 1u) << "a refused task shows nothing";
    EXPECT_EQ(app.state.busy_state, BusyState::Downloading);
    // The refused start is tried with the id 0 the engine gave, and the timer stays at 0.
    EXPECT_EQ(m.engine_sdk.calls.back(), "XL_StartTask 0");
    EXPECT_EQ(m.ui.number(mw::时钟1, Property::interval), 0);
    app.state.busy_state = BusyState::Idle;  // so that the close asks the ordinary question
  });
}

TEST_F(InstallFlow, ClosingDuringTheDownloadEndsTheFlow) {
  m.engine_sdk.task_info = task_block({3, 4096, 1024, 0.25f, 1024});
  run([&] {
    // At 2000 ms, mid-download, the main window is asked to close; the warning is shown and the
    // window does close.
    m.ui.at(2000, [&] { m.ui.request_close(mw::kWindow); });
    m.ui.raise(mw::超级列表框EX1, ui::Event::item_clicked, {1, 4});
    EXPECT_FALSE(m.ui.is_open(mw::kWindow));
    EXPECT_EQ(m.ui.messages.back().text, "正在下载系统中，关闭程序将会中断下载！");
  });
  // A close mid-download leaves no restart, no batch file and no 1000 ms countdown interval
  // behind.
  EXPECT_TRUE(m.power.calls.empty());
  EXPECT_FALSE(m.files.file_exists("C:\\ghostwj.bat"));
  EXPECT_EQ(std::count(m.ui.interval_writes.begin(), m.ui.interval_writes.end(), 1000), 0) << "no countdown";
}

TEST_F(InstallFlow, OnlyTheButtonColumnInstallsAndABuildWithoutPayloadRefusesFirst) {
  run([&] {
    // Clicks on columns 0 to 3 of row 1 change neither the page nor the chosen section.
    for (std::int32_t column : {0, 1, 2, 3}) m.ui.raise(mw::超级列表框EX1, ui::Event::item_clicked, {1, column});
    EXPECT_EQ(page(), kListPage);
    EXPECT_TRUE(app.state.chosen_section.empty());

    // Without rdos.ima among the resources, the refusal comes before anything else: no engine
    // call, no balloon, the page unchanged.
    m.resources.files.erase("rdos.ima");
    m.ui.raise(mw::超级列表框EX1, ui::Event::item_clicked, {1, 4});
    ASSERT_EQ(m.ui.messages.size(), 1u);
    EXPECT_EQ(m.ui.messages[0].text, "缺少引导文件rdos.ima，此版本无法设置重启后的装机环境，请使用完整版本！");
    EXPECT_EQ(page(), kListPage);
    EXPECT_EQ(app.state.busy_state, BusyState::Idle);
    EXPECT_TRUE(m.engine_sdk.calls.empty()) << "nothing downloaded";
    EXPECT_TRUE(m.ui.balloons.empty());
  });
}

// Each row breaks one precondition and expects its single refusal, with the list page kept, no
// section chosen, the state Idle, no engine call and no file written.
TEST_F(InstallFlow, ALineGhostCouldNotRunIsRefusedBeforeAnyRequest) {
  const std::string long_name(48, 'm');
  const struct {
    const char* what;
    std::function<void(fakes::FakeVolumes&)> drives;
    std::string section;
    std::string refusal;
  } cases[] = {
      {"the system drive does not answer", [](auto& v) { v.devices.erase('C'); }, "win7",
       "无法识别系统盘所在的硬盘分区，本次操作已取消！"},
      {"the system drive is partition 0", [](auto& v) { v.set_drive('C', 0, 0); }, "win7",
       "无法识别系统盘所在的硬盘分区，本次操作已取消！"},
      {"the working root's drive does not answer", [](auto& v) { v.devices.erase('E'); }, "win7",
       "镜像的存放位置E:\\tesmo不是本机硬盘的分区，本次操作已取消！"},
      {"the working root's drive is partition 0", [](auto& v) { v.set_drive('E', 1, 0); }, "win7",
       "镜像的存放位置E:\\tesmo不是本机硬盘的分区，本次操作已取消！"},
      {"a long name with long numbers passes 127 bytes",
       [](auto& v) {
         // E: on device 1999999999 is disk 2000000000, and both partitions are 2000000000. Each
         // adds 9 digits to a number normally one digit long, so the 48-letter name gives 48 + 70
         // + 27 = 145 bytes, where ordinary numbers would give 118.
         v.set_drive('C', 0, 2000000000);
         v.set_drive('E', 1999999999, 2000000000);
       },
       long_name, "此系统的镜像名称太长，无法安装，请选择其他系统！"},
      {"a Chinese name one GBK byte past 127", [](auto&) {}, "镜像" + std::string(54, 'm'),
       "此系统的镜像名称太长，无法安装，请选择其他系统！"},
  };
  // The Chinese row changes no drive: its two Han characters take 4 GBK bytes, so 4 + 54 + 70 =
  // 128, one past the limit.
  run([&] {
    for (const auto& c : cases) {
      // Each row starts again from C: at 0:1 and E: at 0:5, so one row's drive change does not
      // carry into the next.
      m.volumes.set_drive('C', 0, 1);
      m.volumes.set_drive('E', 0, 5);
      c.drives(m.volumes);
      app.state.catalog_sections = {c.section};
      // Writes are counted before the click so the row can show that none were added.
      const std::size_t writes = m.files.written.size();
      m.ui.messages.clear();
      m.ui.raise(mw::超级列表框EX1, ui::Event::item_clicked, {1, 4});
      ASSERT_EQ(m.ui.messages.size(), 1u) << c.what;
      EXPECT_EQ(m.ui.messages[0].text, c.refusal) << c.what;
      EXPECT_EQ(page(), kListPage) << c.what;
      EXPECT_EQ(app.state.chosen_section, "") << c.what;
      EXPECT_EQ(app.state.busy_state, BusyState::Idle) << c.what;
      EXPECT_TRUE(m.engine_sdk.calls.empty()) << c.what << ": nothing asked of the engine";
      EXPECT_TRUE(m.ui.balloons.empty()) << c.what;
      EXPECT_EQ(m.files.written.size(), writes) << c.what;
    }
  });
}

// The line is the section's GBK length plus 70: this name makes it 127
// bytes in GBK (129 in UTF-8), as many as DOS reads.
TEST_F(InstallFlow, ALongNameWithOrdinaryNumbersStillInstalls) {
  // 4 + 53 = 57 GBK bytes of name; the image is placed where the flow looks, so no download is
  // needed.
  const std::string long_name = "镜像" + std::string(53, 'm');
  m.files.add_file("E:\\tesmo\\" + long_name + ".gho", "IMAGE");
  run([&] {
    app.state.catalog_sections = {long_name};
    // At 150 ms the countdown is open: 按钮1 installs at once, and the close request then lets the
    // click return.
    m.ui.at(150, [&] {
      m.ui.raise(forms::reboot_countdown_window::按钮1, ui::Event::clicked);
      m.ui.request_close(ui::WindowId::RebootCountdownWindow);
    });
    m.ui.raise(mw::超级列表框EX1, ui::Event::item_clicked, {1, 4});
    EXPECT_TRUE(m.ui.messages.empty());
  });
  const std::string line = "ghost.exe -clone,mode=pload,src=1:5\\tesmo\\" + long_name + ".gho:1,dst=1:1 -fx -sure -rb";
  std::string gbk;
  ASSERT_TRUE(m.codec.utf8_to_gbk(line, gbk));
  // Confirms the 127-byte count before the written batch is compared with it.
  ASSERT_EQ(gbk.size(), 127u);
  EXPECT_EQ(m.files.bytes_of("C:\\ghostwj.bat"), gbk);
  EXPECT_FALSE(m.power.calls.empty());
}

// On a Windows without code page 936 a Chinese section name cannot reach the
// DOS line, and the box says so before anything is asked or written; a plain
// ASCII name needs no code page and installs.
TEST_F(InstallFlow, WithoutCodePage936OnlyAnAsciiNameInstalls) {
  // The codec lacks code page 936 for the whole test; win7.gho is ready for the second, ASCII
  // click.
  m.codec.without_gbk = true;
  m.files.add_file("E:\\tesmo\\win7.gho", "IMAGE");
  run([&] {
    app.state.catalog_sections = {"系统"};
    const std::size_t writes = m.files.written.size();
    m.ui.raise(mw::超级列表框EX1, ui::Event::item_clicked, {1, 4});
    ASSERT_EQ(m.ui.messages.size(), 1u);
    EXPECT_EQ(m.ui.messages[0].text, "无法把文字转换为GBK编码，本次操作已取消！");
    EXPECT_EQ(page(), kListPage);
    EXPECT_TRUE(m.engine_sdk.calls.empty());
    EXPECT_EQ(m.files.written.size(), writes);

    m.ui.messages.clear();
    app.state.catalog_sections = {"win7"};
    // Scheduled from the current time, since this click comes after the first one.
    m.ui.at(m.ui.now_ms() + 150, [&] {
      m.ui.raise(forms::reboot_countdown_window::按钮1, ui::Event::clicked);
      m.ui.request_close(ui::WindowId::RebootCountdownWindow);
    });
    m.ui.raise(mw::超级列表框EX1, ui::Event::item_clicked, {1, 4});
    EXPECT_TRUE(m.ui.messages.empty());
  });
  EXPECT_EQ(m.files.bytes_of("C:\\ghostwj.bat"), "ghost.exe -clone,mode=pload,src=1:5\\tesmo\\win7.gho:1,dst=1:1 -fx -sure -rb");
  EXPECT_FALSE(m.power.calls.empty());
}

TEST(PercentText, TwoDecimalsHalvesAwayFromZero) {
  EXPECT_EQ(percent_text(7.5f), "7.50%");
  EXPECT_EQ(percent_text(engine::progress_percent(-0.0f)), "0.00%");
  EXPECT_EQ(percent_text(99.996f), "100.00%");
  // 0.125 rounds away from zero to 0.13, 99.996 rounds up into 100.00%, and a negative zero prints
  // without a sign.
  EXPECT_EQ(percent_text(0.125f), "0.13%");
  EXPECT_EQ(percent_text(0), "0.00%");
}

}  // namespace
}  // namespace korvane::reinstall
