// The checks behind the backup-and-restore navigation button, on the virtual clock.
#include <gtest/gtest.h>

#include "check_run.h"

namespace korvane::checks {
namespace {

using app::BusyState;
using ui::Property;

// Builds the eleven captions the software row is expected to show: ten numbered component captions
// for i = 1 to 10, then the passing line, which is the count the timing test asserts.
std::vector<std::string> software_captions() {
  std::vector<std::string> captions;
  for (int i = 1; i <= 10; ++i) captions.push_back("正在检测软件组件" + std::to_string(i));
  captions.push_back("软件检测已通过.");
  return captions;
}

// One row of the outcome table: how the machine is changed before the click, the captions and bar
// values expected on the hardware and software rows, the two final icons, whether the hardware
// label ends red, and whether the next button ends enabled.
struct Outcome {
  const char* name;
  std::function<void(fakes::FakeMachine&)> machine;
  std::vector<std::string> hardware_captions, software_captions;
  std::vector<std::int64_t> hardware_bars, software_bars;
  const char* icons[2];
  bool hardware_red;
  bool next_enabled;
};

TEST(BackupRestoreChecks, EveryOutcomeEndsAsItsRowSays) {
  // The eight hardware captions followed by the passing line, nine writes in all.
  const std::vector<std::string> all_hardware = first(kHardwareCaptions, 8, {"硬件检测已通过."});
  // The reset's 0 followed by ten steps of 10 each.
  const std::vector<std::int64_t> software_bars = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  // The reset writes 0 before any step, so the expected bar list is 0 followed by the eight
  // hardware values: 0, 12, 25, 37, 50, 62, 75, 87, 100.
  std::vector<std::int64_t> all_hardware_bars{0};
  all_hardware_bars.insert(all_hardware_bars.end(), kHardwareBars.begin(), kHardwareBars.end());
  // In the failing rows the software row gets only its reset 0 and no caption. A failure replaces
  // the step's caption sequence at that point: one fixed drive stops after the fifth caption with
  // bars 0, 12, 25, 37, 50, and missing rights stop after the eighth. The UEFI listing passes here
  // because this click runs no console command.
  const Outcome outcomes[] = {
      {"both pass", [](auto&) {}, all_hardware, software_captions(), all_hardware_bars, software_bars,
       {kPassed, kPassed}, false, true},
      {"a UEFI machine passes", [](auto& m) { m.processes.console_output = std::string(test_listings::kUefi); },
       all_hardware, software_captions(), all_hardware_bars, software_bars, {kPassed, kPassed}, false, true},
      {"exactly one fixed drive", [](auto& m) { m.drives.fixed_roots = {"D:"}; },
       first(kHardwareCaptions, 5, {"软件不支持单分区，请将硬盘分为2个以上分区在使用。"}), {}, first(all_hardware_bars, 5),
       {0}, {kFailed, kPending}, true, false},
      {"no administrator rights", [](auto& m) { m.power.admin = false; },
       first(kHardwareCaptions, 8, {"当前用户管理权限太低，请以管理员方式运行！"}), {}, first(all_hardware_bars, 8), {0},
       {kFailed, kPending}, true, false},
  };
  // A fresh CheckRun per row, so no machine change or write carries over from one row to the next.
  for (const Outcome& o : outcomes) {
    CheckRun run;
    // The row's machine change runs at 100 ms, just before the click, so the program has already
    // started with the default passing machine.
    run.run(mw::图片按钮EX4, [&] { o.machine(run.m); }, [&] {
      auto& ui = run.m.ui;
      // Page 6 with only the backup-and-restore navigation button selected, in every row, whether
      // the checks pass or fail.
      EXPECT_EQ(ui.number(mw::选择夹EX1, Property::current_page), 6) << o.name;
      EXPECT_EQ(ui.number(mw::图片按钮EX3, Property::selected), 0) << o.name;
      EXPECT_EQ(ui.number(mw::图片按钮EX4, Property::selected), 1) << o.name;
      EXPECT_EQ(ui.number(mw::图片按钮EX5, Property::selected), 0) << o.name;
      EXPECT_EQ(run.captions(mw::标签EX29), o.hardware_captions) << o.name;
      EXPECT_EQ(run.captions(mw::标签EX28), o.software_captions) << o.name;
      EXPECT_EQ(run.bars(mw::进度条EX6), o.hardware_bars) << o.name;
      EXPECT_EQ(run.bars(mw::进度条EX7), o.software_bars) << o.name;
      EXPECT_EQ(ui.text(mw::图片框EX10, Property::picture), o.icons[0]) << o.name;
      EXPECT_EQ(ui.text(mw::图片框EX11, Property::picture), o.icons[1]) << o.name;
      // Only the hardware label can turn red; the software label stays grey even when its row
      // never ran.
      EXPECT_EQ(ui.number(mw::标签EX29, Property::text_colour), o.hardware_red ? kRed : kGrey) << o.name;
      EXPECT_EQ(ui.number(mw::标签EX28, Property::text_colour), kGrey) << o.name;
      // disabled holds 0 for an enabled button and 1 for a disabled one.
      EXPECT_EQ(ui.number(mw::图片按钮EX8, Property::disabled), o.next_enabled ? 0 : 1) << o.name;
      EXPECT_EQ(run.app.state.busy_state, BusyState::Idle) << o.name;
      EXPECT_TRUE(ui.messages.empty()) << o.name;
      // No command line is recorded, so a UEFI listing can't change the outcome of this page's
      // checks.
      EXPECT_TRUE(run.m.processes.command_lines.empty()) << o.name << ": bcdedit is not run here";
      EXPECT_EQ(ui.text(mw::标签EX34, Property::caption), "E:\\tesmo") << o.name;
    });
  }
}

// The software steps start at 1700 ms after the click. Caption i is written at 1700 + 200 × (i −
// 1), and its bar value 200 ms later. For example, caption 1 is at 1700 and bars[1] at 1900.
// Caption 10 is at 3500 and the last bar at 3700.
TEST(BackupRestoreChecks, SoftwareCaptionsComeBeforeTheirWaitAndTheNextButtonShowsTheTools) {
  CheckRun run;
  run.run(mw::图片按钮EX4, {}, [&] {
    const auto captions = run.timed<std::string>(mw::标签EX28, Property::caption);
    const auto bars = run.timed<std::int64_t>(mw::进度条EX7, Property::progress_position);
    // Eleven entries each: ten captions plus the passing line, and the reset's 0 plus ten bar
    // values. bars[i] is therefore the value that ends step i.
    ASSERT_EQ(captions.size(), 11u);
    ASSERT_EQ(bars.size(), 11u);
    for (int i = 1; i <= 10; ++i) {
      EXPECT_EQ(captions[i - 1].first, 1600 + 100 + 200 * (i - 1)) << i;
      EXPECT_EQ(bars[i].first, 1600 + 100 + 200 * i) << i;
    }
    // The click's handler returns exactly when the last bar is written, so the whole run happens
    // inside the click on the virtual clock.
    EXPECT_EQ(run.m.ui.now_ms() - run.clicked_at, 3700);

    // After a pass the enabled next button leads on to page 7.
    run.click(mw::图片按钮EX8);
    EXPECT_EQ(run.m.ui.number(mw::选择夹EX1, Property::current_page), 7);
  });
}

// Gives short names to the properties the write-order test checks. Any other property prints as
// "other", so a caption write among the first writes would make the comparison fail.
const char* name_of(ui::Property property) {
  switch (property) {
    case Property::current_page: return "current_page";
    case Property::text_colour: return "text_colour";
    case Property::progress_position: return "progress_position";
    case Property::picture: return "picture";
    case Property::disabled: return "disabled";
    case Property::selected: return "selected";
    default: return "other";
  }
}

// "标签EX29.text_colour" for each of the first `n` writes since the click.
std::vector<std::string> first_writes(const CheckRun& run, std::size_t n) {
  std::vector<std::string> named;
  // Starts at the first write made after the click and stops at n names or at the end of the
  // record, whichever comes first.
  for (std::size_t i = run.first_write; i < run.m.ui.writes.size() && named.size() < n; ++i) {
    const auto& w = run.m.ui.writes[i];
    std::string control = "?";
    // Scans every control of the window template for each write. A later match overwrites an
    // earlier one, and "?" remains when nothing matches.
    for (const ui::ControlTemplate& t : mw::window_template().controls) {
      if (t.control == w.control) control = t.name;
    }
    named.push_back(control + "." + name_of(w.property));
  }
  return named;
}

// The start button writes the page first and then resets its three rows. The backup-and-restore
// button resets its two rows and the next button first, then the three navigation selections, and
// writes the page last.
TEST(BackupRestoreChecks, ThePageComesAfterTheResetsAndTheNavigationButtonsUnlikeTheStartButton) {
  const struct {
    ui::Control button;
    std::vector<std::string> writes;
  } cases[] = {
      {mw::图片按钮EX1,
       {"选择夹EX1.current_page", "标签EX1.text_colour", "标签EX2.text_colour", "标签EX3.text_colour",
        "进度条EX1.progress_position", "进度条EX2.progress_position", "进度条EX3.progress_position",
        "图片框EX3.picture", "图片框EX4.picture", "图片框EX5.picture", "图片按钮EX6.disabled"}},
      {mw::图片按钮EX4,
       {"标签EX29.text_colour", "标签EX28.text_colour", "进度条EX6.progress_position", "进度条EX7.progress_position",
        "图片框EX10.picture", "图片框EX11.picture", "图片按钮EX8.disabled", "图片按钮EX3.selected",
        "图片按钮EX4.selected", "图片按钮EX5.selected", "选择夹EX1.current_page"}},
  };
  // Only the first c.writes.size() writes are compared, so writes made later in the run don't
  // affect the result.
  for (const auto& c : cases) {
    CheckRun run;
    run.run(c.button, {}, [&] { EXPECT_EQ(first_writes(run, c.writes.size()), c.writes); });
  }
}

// The busy state is set to Downloading just before the click. The handler then writes no property
// and shows one box, and the start navigation button keeps its selection.
TEST(BackupRestoreChecks, WhileDownloadingTheClickIsRefusedAndNothingChanges) {
  CheckRun run;
  run.run(mw::图片按钮EX4, [&] { run.app.state.busy_state = BusyState::Downloading; }, [&] {
    EXPECT_EQ(run.writes_since_click(), 0u);
    ASSERT_EQ(run.m.ui.messages.size(), 1u);
    EXPECT_EQ(run.m.ui.messages[0].text, "正在下载系统，无法操作！");
    EXPECT_EQ(run.m.ui.number(mw::图片按钮EX3, Property::selected), 1);
  });
}

}  // namespace
}  // namespace korvane::checks
