// SystemBackupConfirmWindow and SystemRestoreWindow, opened from
// BackupRestorePage of the running program.
#include "reinstall/system_restore.h"

#include <optional>

#include "reinstall/system_backup.h"

#include "forms/system_backup_confirm_window.h"
#include "forms/system_restore_window.h"
#include "running_program.h"

namespace korvane::reinstall {
namespace {

namespace mw = forms::main_window;
namespace bw = forms::system_backup_confirm_window;
namespace rw = forms::system_restore_window;
using ui::Property;

// The backup line expected in C:\ghostwj.bat. A drive's device index plus one, then its partition,
// gives Ghost's disk:partition: C (device 0, partition 1) is 1:1, and the working root on E
// (device 0, partition 5) becomes 1:5\tesmo\wkt.gho.
constexpr const char* kDumpLine = "ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:5\\tesmo\\wkt.gho -sure -fro -rb -z";

// Adds helpers on top of the running program that open either window from BackupRestorePage and
// read back the restore window's path box and go button.
class SystemWindows : public RunningProgram {
 protected:
  // Inside the running program: opens the window from its button on
  // BackupRestorePage; `inside` runs 100 ms later, and the window is closed
  // after it unless it has gone.
  void open_window(mw::Control button, ui::WindowId window, std::function<void()> inside) {
    // Due 100 ms after the present time, so it fires inside the window's message loop once the
    // click below has opened it. The close request after `inside` is skipped when the script has
    // already closed the window.
    m.ui.at(m.ui.now_ms() + 100, [&] {
      inside();
      if (m.ui.is_open(window)) m.ui.request_close(window);
    });
    m.ui.write_property(mw::选择夹EX1, Property::current_page, 7);
    m.ui.raise(button, ui::Event::clicked);
  }
  void open_backup_window(std::function<void()> inside) {
    open_window(mw::图片按钮EX11, bw::kWindow, std::move(inside));
  }
  void open_restore_window(std::function<void()> inside) {
    open_window(mw::图片按钮EX12, rw::kWindow, std::move(inside));
  }
  // Wraps open_window in run. The program starts, its script opens the window at 100 ms, `inside`
  // runs at 200 ms, and MainWindow is closed once the window is gone.
  void with_window(mw::Control button, ui::WindowId window, std::function<void()> inside) {
    run([&] { open_window(button, window, inside); });
  }
  void with_backup_window(std::function<void()> inside) {
    with_window(mw::图片按钮EX11, bw::kWindow, std::move(inside));
  }
  void with_restore_window(std::function<void()> inside) {
    with_window(mw::图片按钮EX12, rw::kWindow, std::move(inside));
  }
  // The restore window's path box, which shows the proposed backup, a chosen image or the red
  // no-backup notice.
  std::string box() { return m.ui.text(rw::编辑框1, Property::caption); }
  // As the tests read it, 1 while the restore button is disabled and 0 while it is enabled.
  std::int64_t restore_disabled() { return m.ui.number(rw::按钮2, Property::disabled); }
  // Any call recorded by the power fake counts as the restart request.
  bool restarted() { return !m.power.calls.empty(); }
};

// Confirming the backup writes the dump line, starts six processes and asks for a restart, while a
// cancel click sent at every process start leaves the window open.
TEST_F(SystemWindows, BackupNamesTheSystemPartitionAndSavesIt) {
  with_backup_window([&] {
    EXPECT_EQ(m.ui.text(bw::标签1, Property::caption), "即将把C盘（1:1）系统备份到E:\\tesmo\\wkt.gho");
    // Every process start raises a click on 按钮2 in the middle of the set-up, to see whether
    // cancelling can still end the window.
    m.processes.on_start = [&](const std::string&) { m.ui.raise(bw::按钮2, ui::Event::clicked); };
    m.ui.raise(bw::按钮1, ui::Event::clicked);
    EXPECT_TRUE(m.ui.is_open(bw::kWindow)) << "取消 during the set-up is too late; it waits for Windows to end the program";
  });
  EXPECT_EQ(m.files.bytes_of("C:\\ghostwj.bat"), kDumpLine);
  // One backup set-up starts six processes, and the close test below counts the same six starts
  // for each window.
  EXPECT_EQ(m.processes.command_lines.size(), 6u);
  EXPECT_TRUE(restarted());
}

// The close box and Esc (a close request) sent during every bcdedit run leave
// the window open; once the set-up is over they close it again.
TEST_F(SystemWindows, NeitherWindowClosesWhileItsSetUpRuns) {
  // A backup at E:\tesmo\wkt.gho makes the restore window propose it with 按钮2 enabled, so both go
  // buttons below start a set-up.
  m.files.add_file("E:\\tesmo\\wkt.gho", "BACKUP");
  const struct {
    mw::Control opener;
    ui::WindowId window;
    ui::Control go;
  } windows[] = {{mw::图片按钮EX11, bw::kWindow, bw::按钮1}, {mw::图片按钮EX12, rw::kWindow, rw::按钮2}};
  run([&] {
    for (const auto& w : windows) {
      open_window(w.opener, w.window, [&] {
        int refused = 0;
        // Each process start sends a close request and adds 1 to `refused` when the window
        // survives it, so six starts give 6.
        m.processes.on_start = [&](const std::string&) {
          m.ui.request_close(w.window);
          refused += m.ui.is_open(w.window);
        };
        m.ui.raise(w.go, ui::Event::clicked);
        // Cleared before `refused` and `w` go out of scope, because the hook holds them by
        // reference and later process starts would reach them.
        m.processes.on_start = nullptr;
        EXPECT_EQ(refused, 6);
        EXPECT_TRUE(m.ui.is_open(w.window));
        // Once the set-up is over, the same close request succeeds.
        m.ui.request_close(w.window);
        EXPECT_FALSE(m.ui.is_open(w.window));
      });
    }
  });
  EXPECT_EQ(m.power.calls.size(), 4u) << "both set-ups asked for the restart";
}

TEST_F(SystemWindows, BackupSaysCDriveWhateverTheLetter) {
  // The system drive is taken from the Windows folder. D on device 1, partition 2, gives 2:2, yet
  // the label still says C盘.
  m.shell.folders[platform::SpecialFolder::windows] = "D:\\WINDOWS\\";
  m.volumes.set_drive('D', 1, 2);
  with_backup_window([&] {
    EXPECT_EQ(m.ui.text(bw::标签1, Property::caption), "即将把C盘（2:2）系统备份到E:\\tesmo\\wkt.gho");
  });
}

// Cancelling closes the window at once, leaves C: without the batch file or rdos.ima, and makes no
// restart request.
TEST_F(SystemWindows, BackupCancelledWritesNothing) {
  with_backup_window([&] {
    m.ui.raise(bw::按钮2, ui::Event::clicked);
    EXPECT_FALSE(m.ui.is_open(bw::kWindow));
  });
  EXPECT_FALSE(m.files.file_exists("C:\\ghostwj.bat"));
  EXPECT_FALSE(m.files.file_exists("C:\\rdos.ima"));
  EXPECT_FALSE(restarted());
}

// With the backup present, the box proposes it in colour 0 with the restore button enabled. The
// restore line then loads image 1 of 1:5\tesmo\wkt.gho onto 1:1.
TEST_F(SystemWindows, RestoreProposesTheSystemBackup) {
  m.files.add_file("E:\\tesmo\\wkt.gho", "BACKUP");
  with_restore_window([&] {
    EXPECT_EQ(box(), "E:\\tesmo\\wkt.gho");
    EXPECT_EQ(m.ui.number(rw::编辑框1, Property::text_colour), 0);
    EXPECT_EQ(restore_disabled(), 0);
    m.ui.raise(rw::按钮2, ui::Event::clicked);
  });
  EXPECT_EQ(m.files.bytes_of("C:\\ghostwj.bat"),
            "ghost.exe -clone,mode=pload,src=1:5\\tesmo\\wkt.gho:1,dst=1:1 -fx -sure -rb");
  EXPECT_TRUE(restarted());
}

TEST_F(SystemWindows, RestoreWithoutBackupBrowsesAndKeepsTheLastChoice) {
  m.files.add_file("E:\\images\\x.gho", "IMAGE");
  // file_choices feeds the file dialog in order: the first browse picks x.gho and the second, an
  // empty string, is cancelled.
  m.ui.file_choices = {"E:\\images\\x.gho", ""};
  with_restore_window([&] {
    // Without a backup, the box shows the notice in red (255) and the restore button starts
    // disabled.
    EXPECT_EQ(box(), "未发现备份系统，请备份系统后使用！");
    EXPECT_EQ(m.ui.number(rw::编辑框1, Property::text_colour), 255);
    EXPECT_EQ(restore_disabled(), 1);
    m.ui.raise(rw::按钮2, ui::Event::clicked);
    EXPECT_TRUE(m.ui.messages.empty()) << "disabled: the handler would have refused the red text with a box";

    // A pick replaces the box text and enables the button but keeps the red colour.
    m.ui.raise(rw::按钮1, ui::Event::clicked);
    EXPECT_EQ(box(), "E:\\images\\x.gho");
    EXPECT_EQ(m.ui.number(rw::编辑框1, Property::text_colour), 255) << "the colour is not reset";
    EXPECT_EQ(restore_disabled(), 0);
    // A cancelled browse after a pick keeps the pick and leaves the button enabled.
    m.ui.raise(rw::按钮1, ui::Event::clicked);  // cancelled
    EXPECT_EQ(box(), "E:\\images\\x.gho");
    EXPECT_EQ(restore_disabled(), 0);
    // Both dialogs open in the working root, even after a file from E:\images was chosen.
    EXPECT_EQ(m.ui.file_dialog_folders, (std::vector<std::string>{"E:\\tesmo", "E:\\tesmo"}));
    m.ui.raise(rw::按钮2, ui::Event::clicked);
  });
  // E:\images\x.gho, on device 0 partition 5, becomes 1:5\images\x.gho.
  EXPECT_EQ(m.files.bytes_of("C:\\ghostwj.bat"),
            "ghost.exe -clone,mode=pload,src=1:5\\images\\x.gho:1,dst=1:1 -fx -sure -rb");
  EXPECT_TRUE(restarted());
}

TEST_F(SystemWindows, BrowseCancelledBeforeAnyChoiceDisablesTheRestore) {
  m.files.add_file("E:\\tesmo\\wkt.gho", "BACKUP");
  // Three browses in order: cancelled, E:\images\x.gho, cancelled.
  m.ui.file_choices = {"", "E:\\images\\x.gho", ""};
  run([&] {
    open_restore_window([&] {
      // Cancelling before any pick keeps the proposed backup in the box yet disables the button.
      m.ui.raise(rw::按钮1, ui::Event::clicked);
      EXPECT_EQ(box(), "E:\\tesmo\\wkt.gho");
      EXPECT_EQ(restore_disabled(), 1);
      m.ui.raise(rw::按钮2, ui::Event::clicked);
      EXPECT_FALSE(restarted()) << "disabled: the backup the box names is not restored";
      // Picks x.gho just before the window closes; the second window shows whether that pick
      // survives.
      m.ui.raise(rw::按钮1, ui::Event::clicked);
    });
    open_restore_window([&] {
      EXPECT_EQ(restore_disabled(), 0) << "a window made anew starts over";
      // This browse takes the third choice, a cancel. With no pick made in this window, the button
      // is disabled again.
      m.ui.raise(rw::按钮1, ui::Event::clicked);
      EXPECT_EQ(restore_disabled(), 1) << "no choice survives the closed window";
    });
  });
  // Neither window reached a set-up, so no batch file exists.
  EXPECT_FALSE(m.files.file_exists("C:\\ghostwj.bat"));
}

TEST_F(SystemWindows, ImagePathsThatCannotStandInTheDosLineAreRefused) {
  const std::string symbols = "镜像路径中不能有空格、中文或 , ; = % & | < > ^ \" 等符号，请把镜像放到其他路径后重试！";
  const std::string no_partition = "镜像所在的位置不是本机硬盘的分区，请把镜像放到本机硬盘后重试！";
  const std::string too_long = "镜像路径太长，请把镜像放到较短的路径后重试！";
  const struct {
    std::string path;
    std::string refusal;  // empty: accepted
  } cases[] = {
      {"E:\\tesmo\\wkt.gho", ""},
      {"e:\\tesmo\\wkt.gho", ""},
      {"E:\\my images\\x.gho", symbols},
      {"E:\\镜像\\x.gho", symbols},
      {"E:\\a\tb.gho", symbols},
      {"E:\\a,b.gho", symbols}, {"E:\\a;b.gho", symbols}, {"E:\\a=b.gho", symbols}, {"E:\\a%b.gho", symbols},
      {"E:\\a&b.gho", symbols}, {"E:\\a|b.gho", symbols}, {"E:\\a<b.gho", symbols}, {"E:\\a>b.gho", symbols},
      {"E:\\a^b.gho", symbols}, {"E:\\a\"b.gho", symbols},
      {"E:\\(x)_[1]-{2}!#$'@~.gho", ""},
      {"\\\\server\\share\\x.gho", no_partition},  // no drive: no disk or partition for Ghost
      {"E:", no_partition},                          // a bare drive
      {"E:x.gho", no_partition},                     // relative to the drive's current folder
      {"E:\\x.gho:stream", no_partition},            // a stream of the file
      {"E:\\x.gho:", no_partition},
      {"E:/x.gho", no_partition},
      {"5:\\x.gho", no_partition},
      {"F:\\x.gho", no_partition},                   // a drive Windows numbers no partition for
      {"G:\\x.gho", no_partition},                   // partition 0 of a disk
      // The line is the path's length plus 57: 127 bytes fit, 128 do not.
      {"E:\\" + std::string(61, 'a') + "\\x.gho", ""},
      {"E:\\" + std::string(62, 'a') + "\\x.gho", too_long},
  };
  // Each case runs restore_from_image on a fresh machine with C at 0:1, E at 0:5 and G at 1:0, so
  // messages and written files never carry over. F has no drive entry at all.
  for (const auto& c : cases) {
    ReinstallMachine machine;
    machine.volumes.set_drive('C', 0, 1);
    machine.volumes.set_drive('E', 0, 5);
    machine.volumes.set_drive('G', 1, 0);
    restore_from_image(machine.app, c.path);
    const bool refused = !c.refusal.empty();
    ASSERT_EQ(machine.ui.messages.size(), refused ? 1u : 0u) << c.path;
    if (refused) {
      EXPECT_EQ(machine.ui.messages[0].text, c.refusal) << c.path;
    }
    // Writing the batch and asking for the restart happen exactly when no refusal was shown.
    EXPECT_EQ(machine.files.written.empty(), refused) << c.path;
    EXPECT_EQ(machine.power.calls.empty(), refused) << c.path;
  }
}

// An English Windows may lack code page 936; an ASCII line needs none.
TEST_F(SystemWindows, WithoutCodePage936AnAsciiPathStillRestores) {
  // A machine without code page 936 at all; the ASCII path still gives the same restore line and a
  // restart, with no message.
  ReinstallMachine machine;
  machine.volumes.set_drive('C', 0, 1);
  machine.volumes.set_drive('E', 0, 5);
  machine.codec.without_gbk = true;
  restore_from_image(machine.app, "E:\\tesmo\\wkt.gho");
  EXPECT_TRUE(machine.ui.messages.empty());
  EXPECT_EQ(machine.files.bytes_of("C:\\ghostwj.bat"), "ghost.exe -clone,mode=pload,src=1:5\\tesmo\\wkt.gho:1,dst=1:1 -fx -sure -rb");
  EXPECT_FALSE(machine.power.calls.empty());
}

TEST_F(SystemWindows, ASystemPartitionWithoutNumbersRefusesBothSetUps) {
  const struct {
    const char* what;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> system;  // device and partition; none: no answer
  } cases[] = {{"the system drive does not answer", std::nullopt}, {"partition 0", std::pair(0u, 0u)}};
  for (const auto& c : cases) {
    ReinstallMachine machine;
    machine.volumes.set_drive('E', 0, 5);
    if (c.system) machine.volumes.set_drive('C', c.system->first, c.system->second);
    // Set by hand as the backup's destination, since no program runs on this machine.
    machine.app.state.working_root = "E:\\tesmo";
    backup_system_partition(machine.app);
    restore_from_image(machine.app, "E:\\tesmo\\wkt.gho");
    const std::string refusal = "无法识别系统盘所在的硬盘分区，本次操作已取消！";
    // Both calls refuse with the same message before any file, process or power call.
    ASSERT_EQ(machine.ui.messages.size(), 2u) << c.what;
    EXPECT_EQ(machine.ui.messages[0].text, refusal) << c.what;
    EXPECT_EQ(machine.ui.messages[1].text, refusal) << c.what;
    EXPECT_TRUE(machine.files.written.empty()) << c.what;
    EXPECT_TRUE(machine.processes.command_lines.empty()) << c.what;
    EXPECT_TRUE(machine.power.calls.empty()) << c.what;
  }
}

TEST_F(SystemWindows, BackupToAWorkingRootWithoutNumbersIsRefusedInTheWindow) {
  // With E gone from the volume fake, the label is still built, but confirming refuses, names the
  // working root and keeps the window open.
  m.volumes.devices.erase('E');
  with_backup_window([&] {
    EXPECT_EQ(m.ui.text(bw::标签1, Property::caption), "即将把C盘（1:1）系统备份到E:\\tesmo\\wkt.gho");
    m.ui.raise(bw::按钮1, ui::Event::clicked);
    ASSERT_EQ(m.ui.messages.size(), 1u);
    EXPECT_EQ(m.ui.messages[0].text, "镜像的存放位置E:\\tesmo不是本机硬盘的分区，本次操作已取消！");
    EXPECT_TRUE(m.ui.is_open(bw::kWindow));
  });
  EXPECT_FALSE(m.files.file_exists("C:\\ghostwj.bat"));
  EXPECT_FALSE(m.files.file_exists("C:\\rdos.ima"));
  EXPECT_TRUE(m.processes.command_lines.empty());
  EXPECT_FALSE(restarted());
}

TEST_F(SystemWindows, ABuildWithoutPayloadRefusesBothAndKeepsTheWindowOpen) {
  // Without grldr among the build's resources, both set-ups refuse the same way before any file is
  // written, and each window stays open.
  m.resources.files.erase("grldr");
  m.files.add_file("E:\\tesmo\\wkt.gho", "BACKUP");
  run([&] {
    open_backup_window([&] {
      m.ui.raise(bw::按钮1, ui::Event::clicked);
      EXPECT_TRUE(m.ui.is_open(bw::kWindow));
    });
    open_restore_window([&] {
      m.ui.raise(rw::按钮2, ui::Event::clicked);
      EXPECT_TRUE(m.ui.is_open(rw::kWindow));
    });
    const std::string refusal = "缺少引导文件grldr，此版本无法设置重启后的装机环境，请使用完整版本！";
    ASSERT_EQ(m.ui.messages.size(), 2u);
    EXPECT_EQ(m.ui.messages[0].text, refusal);
    EXPECT_EQ(m.ui.messages[1].text, refusal);
  });
  EXPECT_FALSE(m.files.file_exists("C:\\ghostwj.bat"));
  EXPECT_FALSE(m.files.file_exists("C:\\rdos.ima"));
  EXPECT_FALSE(restarted());
}

}  // namespace
}  // namespace korvane::reinstall
