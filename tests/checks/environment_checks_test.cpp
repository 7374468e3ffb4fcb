// The environment checks behind the start button, on the virtual clock.
#include <gtest/gtest.h>

#include "check_run.h"

namespace korvane::checks {
namespace {

using app::BusyState;
using ui::Property;

// Six network captions, each followed by its bar value in kNetworkBars, 16 to 100 in sixths.
const std::vector<std::string> kNetworkCaptions = {
    "正在检测DNS设置..",     "正在检测WAN连接状态..",     "正在检测网关连接状态..",
    "正在检测网站连接状态..", "正在初始化迅雷云加速模块..", "正在检测internet连接..",
};
const std::vector<std::int64_t> kNetworkBars = {16, 33, 50, 66, 83, 100};
// Our engine has two files: the bar moves by half for each, eight times.
const std::vector<std::int64_t> kSoftwareBars = {50, 50, 50, 50, 50, 50, 50, 50,
                                                 100, 100, 100, 100, 100, 100, 100, 100};
// One caption per engine file, in the order the software row checks them.
const std::vector<std::string> kSoftwareCaptions = {"云加速组件xldl.dll", "云加速组件id.dat"};

// Index 0, 1 and 2 are the hardware, software and network rows of the start page. The captions,
// bars and icons arrays line up by index.
const ui::Control kCaptions[] = {mw::标签EX1, mw::标签EX2, mw::标签EX3};
const ui::Control kBars[] = {mw::进度条EX1, mw::进度条EX2, mw::进度条EX3};
const ui::Control kIcons[] = {mw::图片框EX3, mw::图片框EX4, mw::图片框EX5};

// The single-drive failure text, the same one the backup page shows.
const std::string kSingleDrive = "软件不支持单分区，请将硬盘分为2个以上分区在使用。";
const std::string kNoAdmin = "当前用户管理权限太低，请以管理员方式运行！";
const std::string kUefiBox = "您的电脑为UEFI+GPT启动方式，本软件暂不支持！";

// The reset's 0, then `bars`.
std::vector<std::int64_t> from_zero(const std::vector<std::int64_t>& bars) {
  std::vector<std::int64_t> all{0};
  all.insert(all.end(), bars.begin(), bars.end());
  return all;
}

// One row of the outcome table. Bar lists leave out the reset's 0, which from_zero adds back.
// boxes lists the texts of every message box shown, in order.
struct Outcome {
  const char* name;
  std::function<void(fakes::FakeMachine&)> machine;
  std::vector<std::string> captions[3];
  std::vector<std::int64_t> bars[3];
  const char* icons[3];
  int red_row;  // 1 to 3; 0 for none
  bool next_enabled;
  BusyState busy;
  std::vector<std::string> boxes;
};

TEST(EnvironmentChecks, EveryOutcomeEndsAsItsRowSays) {
  const std::vector<std::string> all_hardware = first(kHardwareCaptions, 8, {"硬件检测已通过."});
  const std::vector<std::string> all_software = first(kSoftwareCaptions, 2, {"软件检测已通过."});
  // An empty drive list passes like a normal machine, so only exactly one drive fails. With one
  // drive on a UEFI machine the drive failure comes first and no UEFI box appears. With two drives
  // on UEFI the run stops after the fifth caption with the hardware icon still running, no red
  // row, the busy state left Working and one box shown. A missing engine file fails the software
  // row after its first caption. An engine that won't start fails the network row at its fifth
  // step.
  const Outcome outcomes[] = {
      {"all pass", [](auto&) {},
       {all_hardware, all_software, first(kNetworkCaptions, 6, {"网络连接正常."})},
       {kHardwareBars, kSoftwareBars, kNetworkBars}, {kPassed, kPassed, kPassed}, 0, true, BusyState::Idle, {}},
      {"no fixed drive listed", [](auto& m) { m.drives.fixed_roots.clear(); },
       {all_hardware, all_software, first(kNetworkCaptions, 6, {"网络连接正常."})},
       {kHardwareBars, kSoftwareBars, kNetworkBars}, {kPassed, kPassed, kPassed}, 0, true, BusyState::Idle, {}},
      {"exactly one fixed drive", [](auto& m) { m.drives.fixed_roots = {"C:"}; },
       {first(kHardwareCaptions, 5, {kSingleDrive}), {}, {}},
       {first(kHardwareBars, 4), {}, {}}, {kFailed, kPending, kPending}, 1, false, BusyState::Idle, {}},
      {"one fixed drive on a UEFI machine",
       [](auto& m) {
         // Both changes apply, so this row shows which check ends the run first.
         m.drives.fixed_roots = {"C:"};
         m.processes.console_output = std::string(test_listings::kUefi);
       },
       {first(kHardwareCaptions, 5, {kSingleDrive}), {}, {}},
       {first(kHardwareBars, 4), {}, {}}, {kFailed, kPending, kPending}, 1, false, BusyState::Idle, {}},
      {"UEFI with two drives", [](auto& m) { m.processes.console_output = std::string(test_listings::kUefi); },
       {first(kHardwareCaptions, 5), {}, {}},
       {first(kHardwareBars, 4), {}, {}}, {kRunning, kPending, kPending}, 0, false, BusyState::Working, {kUefiBox}},
      {"no administrator rights", [](auto& m) { m.power.admin = false; },
       {first(kHardwareCaptions, 8, {kNoAdmin}), {}, {}},
       {first(kHardwareBars, 7), {}, {}}, {kFailed, kPending, kPending}, 1, false, BusyState::Idle, {}},
      {"an engine file missing", [](auto& m) { m.files.delete_file("C:\\wkt\\download\\id.dat"); },
       {all_hardware, first(kSoftwareCaptions, 1, {"缺少组件id.dat,请重启软件！"}), {}},
       {kHardwareBars, first(kSoftwareBars, 8), {}}, {kPassed, kFailed, kPending}, 2, false, BusyState::Idle, {}},
      {"the engine does not start", [](auto& m) { m.engine_sdk.init_result = 0; },
       {all_hardware, all_software, first(kNetworkCaptions, 5, {"初始化云加速组件失败！重启软件重试!"})},
       {kHardwareBars, kSoftwareBars, first(kNetworkBars, 4)}, {kPassed, kPassed, kFailed}, 3, false,
       BusyState::Idle, {}},
  };
  for (const Outcome& o : outcomes) {
    CheckRun run;
    // A fresh run per row, changed at 100 ms just before the start button is clicked.
    run.run(mw::图片按钮EX1, [&] { o.machine(run.m); }, [&] {
      auto& ui = run.m.ui;
      // Page 2 is shown in every outcome, including the failures.
      EXPECT_EQ(ui.number(mw::选择夹EX1, Property::current_page), 2) << o.name;
      for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(run.captions(kCaptions[row]), o.captions[row]) << o.name << ", row " << row + 1;
        // The reset writes 0 to each of the three bars before any step, including rows that never
        // start.
        EXPECT_EQ(run.bars(kBars[row]), from_zero(o.bars[row])) << o.name << ", row " << row + 1;
        EXPECT_EQ(ui.text(kIcons[row], Property::picture), o.icons[row]) << o.name << ", row " << row + 1;
        EXPECT_EQ(ui.number(kCaptions[row], Property::text_colour), o.red_row == row + 1 ? kRed : kGrey)
            << o.name << ", row " << row + 1;
      }
      EXPECT_EQ(ui.number(mw::图片按钮EX6, Property::disabled), o.next_enabled ? 0 : 1) << o.name;
      // Each row ends Idle except the UEFI refusal, which leaves Working. That state is what makes
      // the guarded buttons ignore later clicks.
      EXPECT_EQ(run.app.state.busy_state, o.busy) << o.name;
      std::vector<std::string> boxes;
      for (const auto& shown : ui.messages) boxes.push_back(shown.text);
      EXPECT_EQ(boxes, o.boxes) << o.name;
      EXPECT_EQ(ui.text(mw::标签EX8, Property::caption), "E:\\tesmo") << o.name << ": the panel is filled in any case";
    });
  }
}

// Hardware captions come every 200 ms, at 200 × n, with the passing line at 1600. Software
// captions come at 1700 and 1900, with the pass at 2100. Each file moves its bar eight times, 25
// ms apart, starting at 1725. Network captions come every 100 ms from 2200, and the passing line
// shares 2700 with the sixth caption.
TEST(EnvironmentChecks, StepsKeepTheirPaceAndTheEngineStaysStarted) {
  CheckRun run;
  run.run(mw::图片按钮EX1, {}, [&] {
    using Timed = std::vector<std::pair<std::int64_t, std::string>>;
    Timed hardware;
    for (int n = 1; n <= 8; ++n) hardware.emplace_back(200 * n, kHardwareCaptions[n - 1]);
    hardware.emplace_back(1600, "硬件检测已通过.");
    EXPECT_EQ(run.timed<std::string>(mw::标签EX1, Property::caption), hardware);
    EXPECT_EQ(run.timed<std::string>(mw::标签EX2, Property::caption),
              (Timed{{1700, kSoftwareCaptions[0]}, {1900, kSoftwareCaptions[1]}, {2100, "软件检测已通过."}}));
    const auto software_bars = run.timed<std::int64_t>(mw::进度条EX2, Property::progress_position);
    // The reset's 0 plus eight values for each of the two files.
    ASSERT_EQ(software_bars.size(), 17u);
    EXPECT_EQ(software_bars[1], std::make_pair(std::int64_t{1725}, std::int64_t{50}));
    EXPECT_EQ(software_bars[16], std::make_pair(std::int64_t{2100}, std::int64_t{100}));
    Timed network;
    for (int s = 1; s <= 6; ++s) network.emplace_back(2100 + 100 * s, kNetworkCaptions[s - 1]);
    network.emplace_back(2700, "网络连接正常.");
    EXPECT_EQ(run.timed<std::string>(mw::标签EX3, Property::caption), network);
    // The whole check takes 2700 ms of virtual time inside the click.
    EXPECT_EQ(run.m.ui.now_ms() - run.clicked_at, 2700);

    // The engine is started exactly once and isn't shut down after the checks.
    EXPECT_EQ(run.m.engine_sdk.calls, std::vector<std::string>{"XL_Init"});
    EXPECT_EQ(run.app.state.fixed_drive_list, (std::vector<std::string>{"C:", "D:"}));
  });
}

TEST(EnvironmentChecks, ThePanelShowsTheMachine) {
  CheckRun run;
  run.run(mw::图片按钮EX1, {}, [&] {
    auto& ui = run.m.ui;
    EXPECT_EQ(ui.text(mw::标签EX4, Property::caption), "Windows 7X64");
    EXPECT_EQ(ui.text(mw::标签EX6, Property::caption), "中文（简体，中国）");
    EXPECT_EQ(ui.text(mw::标签EX5, Property::caption), "C:\\");
    EXPECT_EQ(ui.text(mw::标签EX7, Property::caption), "NTFS");
    EXPECT_EQ(ui.text(mw::标签EX8, Property::caption), "E:\\tesmo");
  });
}

// In either busy state nothing is written. Only Downloading shows a box; a Working state turns the
// click away silently.
TEST(EnvironmentChecks, TheGuardTurnsClicksAwayWhileDownloadingOrWorking) {
  for (BusyState busy : {BusyState::Downloading, BusyState::Working}) {
    CheckRun run;
    run.run(mw::图片按钮EX1, [&] { run.app.state.busy_state = busy; }, [&] {
      EXPECT_EQ(run.writes_since_click(), 0u) << "neither the page nor a row changes";
      EXPECT_EQ(run.app.state.busy_state, busy);
      if (busy == BusyState::Downloading) {
        ASSERT_EQ(run.m.ui.messages.size(), 1u);
        EXPECT_EQ(run.m.ui.messages[0].text, "正在下载系统，无法操作！");
        EXPECT_EQ(run.m.ui.messages[0].caption, "信息：");
      } else {
        EXPECT_TRUE(run.m.ui.messages.empty());
      }
    });
  }
}

// The UEFI refusal leaves the program Working. The start, backup-and-restore and start-page
// buttons then write nothing, and the page, bar and caption stay where the refusal stopped: the
// hardware bar at 50 with the fifth caption.
TEST(EnvironmentChecks, AfterTheUefiRefusalTheGuardedButtonsDoNothing) {
  CheckRun run;
  run.m.processes.console_output = std::string(test_listings::kUefi);
  run.run(mw::图片按钮EX1, {}, [&] {
    for (ui::Control button : {mw::图片按钮EX1, mw::图片按钮EX4, mw::图片按钮EX3}) {
      run.click(button);
      EXPECT_EQ(run.writes_since_click(), 0u);
    }
    ASSERT_EQ(run.m.ui.messages.size(), 1u) << "only the UEFI box";
    EXPECT_EQ(run.m.ui.messages[0].caption, "信息：");
    EXPECT_EQ(run.m.ui.messages[0].style, ui::MessageBoxStyle::ok);
    EXPECT_EQ(run.m.ui.number(mw::选择夹EX1, Property::current_page), 2);
    EXPECT_EQ(run.m.ui.number(mw::进度条EX1, Property::progress_position), 50);
    EXPECT_EQ(run.m.ui.text(mw::标签EX1, Property::caption), "正在检测硬盘状态..");
  });
}

// The first run fails on a single drive. The drive list is then widened to three, and the start
// button is clicked again from the start page.
TEST(EnvironmentChecks, ASecondRunAfterARefusalStartsAfresh) {
  CheckRun run;
  run.m.drives.fixed_roots = {"C:"};
  run.run(mw::图片按钮EX1, {}, [&] {
    ASSERT_EQ(run.m.ui.number(mw::标签EX1, Property::text_colour), kRed);
    run.m.drives.fixed_roots = {"C:", "D:", "E:"};
    run.click(mw::图片按钮EX3);  // back to the start page, where the start button is
    // Half-way into the first step of the second run.
    run.m.ui.at(run.m.ui.now_ms() + 100, [&] {
      auto& ui = run.m.ui;
      for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(ui.number(kCaptions[row], Property::text_colour), kGrey) << row + 1;
        EXPECT_EQ(ui.number(kBars[row], Property::progress_position), 0) << row + 1;
      }
      EXPECT_EQ(ui.text(mw::图片框EX3, Property::picture), kRunning);
      EXPECT_EQ(ui.text(mw::图片框EX4, Property::picture), kPending);
      EXPECT_EQ(ui.text(mw::图片框EX5, Property::picture), kPending);
      EXPECT_EQ(ui.number(mw::图片按钮EX6, Property::disabled), 1);
    });
    // The click returns only when the second run has ended. That run passes with three drives and
    // leaves the next button enabled.
    run.click(mw::图片按钮EX1);
    EXPECT_EQ(run.m.ui.number(mw::图片按钮EX6, Property::disabled), 0);
    EXPECT_EQ(run.app.state.fixed_drive_list.size(), 3u);
    // written() counts only writes since this last click, so exactly one panel caption write shows
    // that the panel was filled again for this run.
    EXPECT_EQ(run.written<std::string>(mw::标签EX4, Property::caption).size(), 1u) << "a new panel worker";
  });
}

}  // namespace
}  // namespace korvane::checks
