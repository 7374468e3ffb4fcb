// RebootCountdownWindow: the 31 ticks and what each way out leaves behind.
#include "reinstall/reboot_countdown.h"

#include "forms/reboot_countdown_window.h"
#include "running_program.h"

namespace korvane::reinstall {
namespace {

namespace mw = forms::main_window;
namespace rc = forms::reboot_countdown_window;
using ui::Property;

// installed() expects this line after a completed countdown for win7, with C: on 1:1 and E:\tesmo
// on 1:5.
constexpr const char* kRestoreLine = "ghost.exe -clone,mode=pload,src=1:5\\tesmo\\win7.gho:1,dst=1:1 -fx -sure -rb";

class RebootCountdown : public RunningProgram {
 protected:
  // With the image already present, the click skips the download and opens the countdown.
  RebootCountdown() { m.files.add_file("E:\\tesmo\\win7.gho", "IMAGE"); }

  // Picks win7, whose image is there: the countdown opens at 100 ms and ticks
  // at 1100, 2100, ...; `during` runs inside it.
  void count_down(std::function<void()> during) {
    // during() only schedules steps with m.ui.at; they fire while the click below runs the
    // countdown.
    run([&] {
      during();
      m.ui.raise(mw::超级列表框EX1, ui::Event::item_clicked, {1, 4});
    });
  }

  std::string caption() { return m.ui.text(rc::按钮1, Property::caption); }
  // True only once the batch holds exactly the restore line.
  bool installed() { return m.files.bytes_of("C:\\ghostwj.bat") == kRestoreLine; }
  // The power calls of one restart: the shutdown privilege, then the restart itself.
  std::vector<std::string> restart_calls() { return {"privilege:SeShutdownPrivilege", "restart"}; }
  void leave_early(std::function<void()> way, std::int64_t page_after);
};

TEST_F(RebootCountdown, ThirtyOneTicksThenTheInstallAndNothingAfter) {
  std::vector<std::string> captions;
  count_down([&] {
    for (int tick = 1; tick <= 31; ++tick) {
      // Tick n fires at 100 + n*1000 ms. Reading 500 ms later sees the caption it wrote, from 30S
      // at tick 1 down to 0S at tick 31, and only tick 31 has restarted.
      m.ui.at(100 + tick * 1000 + 500, [&, tick] {
        captions.push_back(caption());
        EXPECT_EQ(m.power.calls.empty(), tick < 31) << tick;
      });
    }
    // Well after the last tick the window is still open and must be closed by hand to end run().
    m.ui.at(40000, [&] {
      EXPECT_EQ(caption(), "立即重装0S") << "no caption after the last tick";
      EXPECT_TRUE(m.ui.is_open(rc::kWindow)) << "the window waits for Windows to end the program";
      m.ui.request_close(rc::kWindow);
    });
  });
  std::vector<std::string> expected;
  for (int seconds = 30; seconds >= 0; --seconds) expected.push_back("立即重装" + std::to_string(seconds) + "S");
  EXPECT_EQ(captions, expected);
  EXPECT_TRUE(installed());
  EXPECT_EQ(m.files.bytes_of("C:\\rdos.ima"), "RDOS-IMAGE");
  EXPECT_EQ(m.files.bytes_of("C:\\grldr.mbr"), "GRLDR-MBR");
  // Six bcdedit commands run on the default version.
  EXPECT_EQ(m.processes.command_lines.size(), 6u) << "Windows 7: the bcdedit road";
  EXPECT_EQ(m.power.calls, restart_calls());
}

TEST_F(RebootCountdown, InstallNowStopsTheCountdownAndInstalls) {
  count_down([&] {
    // By 5600 ms five ticks have run, leaving 26S; the click installs and restarts at once.
    m.ui.at(5600, [&] {
      m.ui.raise(rc::按钮1, ui::Event::clicked);
      EXPECT_EQ(caption(), "立即重装26S") << "the caption stays as last written";
      EXPECT_TRUE(installed());
      EXPECT_EQ(m.power.calls, restart_calls());
    });
    // Still 26S later shows that the ticks stopped after the install.
    m.ui.at(9000, [&] {
      EXPECT_EQ(caption(), "立即重装26S") << "the countdown has stopped";
      m.ui.request_close(rc::kWindow);
    });
  });
  EXPECT_EQ(m.power.calls, restart_calls()) << "once";
}

TEST_F(RebootCountdown, AWorkingRootDriveGoneByTheEndIsRefusedWithNothingWritten) {
  count_down([&] {
    m.ui.at(5600, [&] {
      // The working root's drive disappears after the countdown began, so the check made again at
      // install time refuses.
      m.volumes.devices.erase('E');
      m.ui.raise(rc::按钮1, ui::Event::clicked);
      ASSERT_EQ(m.ui.messages.size(), 1u);
      EXPECT_EQ(m.ui.messages[0].text, "镜像的存放位置E:\\tesmo不是本机硬盘的分区，本次操作已取消！");
      EXPECT_TRUE(m.ui.is_open(rc::kWindow));
      m.ui.raise(rc::按钮2, ui::Event::clicked);
    });
  });
  EXPECT_FALSE(m.files.file_exists("C:\\ghostwj.bat"));
  EXPECT_FALSE(m.files.file_exists("C:\\rdos.ima"));
  EXPECT_TRUE(m.processes.command_lines.empty());
  EXPECT_TRUE(m.power.calls.empty());
}

// 取消, the close box and Esc (a close request) during every bcdedit run.
TEST_F(RebootCountdown, CancelOrCloseWhileTheSetUpRunsIsTooLate) {
  count_down([&] {
    m.ui.at(1500, [&] {
      // Every process start clicks 取消 and asks to close; neither may stop a set-up already
      // running, and the main page stays 5.
      m.processes.on_start = [&](const std::string&) {
        m.ui.raise(rc::按钮2, ui::Event::clicked);
        m.ui.request_close(rc::kWindow);
      };
      m.ui.raise(rc::按钮1, ui::Event::clicked);
      EXPECT_TRUE(m.ui.is_open(rc::kWindow)) << "the restart is on its way";
      EXPECT_EQ(m.ui.number(mw::选择夹EX1, Property::current_page), 5);
      // With the hook removed and the set-up over, a close request is honoured.
      m.processes.on_start = nullptr;
      m.ui.request_close(rc::kWindow);
      EXPECT_FALSE(m.ui.is_open(rc::kWindow)) << "once the set-up is over, the close box closes the window";
    });
  });
  EXPECT_TRUE(installed());
  EXPECT_EQ(m.power.calls, restart_calls());
}

// Leaves the countdown at 3.6 s by `way`; nothing may have been written.
void RebootCountdown::leave_early(std::function<void()> way, std::int64_t page_after) {
  count_down([&] {
    // 3.6 s is after three ticks and before any install.
    m.ui.at(3600, [&] {
      way();
      EXPECT_FALSE(m.ui.is_open(rc::kWindow));
      EXPECT_EQ(m.ui.number(mw::选择夹EX1, Property::current_page), page_after);
    });
  });
  // Leaving early keeps the downloaded image, writes nothing else and returns to Idle.
  EXPECT_TRUE(m.files.file_exists("E:\\tesmo\\win7.gho"));
  EXPECT_FALSE(m.files.file_exists("C:\\ghostwj.bat"));
  EXPECT_FALSE(m.files.file_exists("C:\\rdos.ima"));
  EXPECT_TRUE(m.processes.command_lines.empty());
  EXPECT_TRUE(m.power.calls.empty());
  EXPECT_EQ(app.state.busy_state, app::BusyState::Idle);
}

TEST_F(RebootCountdown, CancelClosesAndShowsStartPage) {
  leave_early([&] { m.ui.raise(rc::按钮2, ui::Event::clicked); }, 1);
}

TEST_F(RebootCountdown, CloseBoxOrEscClosesAndStaysOnDownloadPage) {
  leave_early([&] { m.ui.request_close(rc::kWindow); }, 5);
}

TEST_F(RebootCountdown, OnWindowsXpTheEntryGoesIntoBootIni) {
  use_windows_xp();
  // boot.ini is hidden and must still be edited.
  m.files.add_file("C:\\boot.ini", "[boot loader]\r\ntimeout=30\r\n", platform::file_attribute::hidden);
  count_down([&] {
    m.ui.at(1500, [&] {
      m.ui.raise(rc::按钮1, ui::Event::clicked);
      m.ui.request_close(rc::kWindow);
    });
  });
  EXPECT_TRUE(installed());
  EXPECT_FALSE(m.files.file_exists("C:\\grldr.mbr"));
  EXPECT_TRUE(m.processes.command_lines.empty());
  // The original boot.ini is copied to boot.bak before the edit.
  EXPECT_EQ(m.files.bytes_of("C:\\boot.bak"), "[boot loader]\r\ntimeout=30\r\n");
  EXPECT_EQ(m.power.calls, restart_calls());
}

}  // namespace
}  // namespace korvane::reinstall
