// The set-up road every restart into Ghost takes: it restarts only when the
// boot files, ghostwj.bat and the boot entry are all in place.
#include "reinstall/restart_setup.h"

#include <gtest/gtest.h>

#include "reinstall/boot_entry.h"
#include "reinstall_machine.h"

namespace korvane::reinstall {
namespace {

using namespace platform::file_attribute;

// The ASCII restore line most cases hand to set_up_restart.
constexpr const char* kLine = "ghost.exe -clone,mode=pload,src=1:5\\tesmo\\wkt.gho:1,dst=1:1 -fx -sure -rb";
// The same line with a Chinese file name, which needs code page 936 to reach GBK.
constexpr const char* kChineseLine = "ghost.exe -clone,mode=pload,src=1:5\\tesmo\\系统.gho:1,dst=1:1 -fx -sure -rb";
// The content ghostwj.bat holds from an earlier run.
constexpr const char* kEarlierLine = "ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:5\\tesmo\\wkt.gho -sure -fro -rb -z";

// Sets the true version to 5.1. reported packs the build into the high 16 bits, the minor into
// bits 8 to 15 and the major into the low byte, as GetVersion does.
void use_windows_xp(ReinstallMachine& m) {
  m.windows_version.facts->true_major = 5;
  m.windows_version.facts->true_minor = 1;
  m.windows_version.reported = (2600u << 16) | (1u << 8) | 5u;
}

TEST(RestartSetUp, WritesEverythingThenRestarts) {
  ReinstallMachine m;
  // An earlier run's file, marked so that a plain write would be refused.
  m.files.add_file("C:\\ghostwj.bat", kEarlierLine, read_only | hidden | system);
  // A read-only, hidden, system file must still be replaced.
  EXPECT_TRUE(set_up_restart(m.app, kLine));
  EXPECT_EQ(m.files.bytes_of("C:\\ghostwj.bat"), kLine) << "replaced, not kept with its old line";
  // Six bcdedit runs, then the privilege and the restart, with no message and the running flag
  // cleared afterwards.
  EXPECT_EQ(m.processes.command_lines.size(), 6u);
  EXPECT_EQ(m.power.calls, (std::vector<std::string>{"privilege:SeShutdownPrivilege", "restart"}));
  EXPECT_TRUE(m.ui.messages.empty());
  EXPECT_FALSE(m.app.state.restart_setup_running);
}

// Each failed step: one message naming it, no restart, no boot entry, and no
// ghostwj.bat left behind for an earlier entry to run.
TEST(RestartSetUp, AFailedStepRestartsNothing) {
  // Index 1 of the command list gives the entry its device, and index 4 makes it the next start.
  const auto commands = bcd_boot_entry_commands("Korvane一键装机", "C:\\Windows\\system32\\");
  const auto& device = commands[1];
  const auto& bootsequence = commands[4];
  const struct {
    const char* what;
    std::function<void(ReinstallMachine&)> arrange;
    const char* message;
    std::size_t bcdedit_runs;
    const char* line = kLine;
  } cases[] = {
      {"a boot file cannot be written", [](ReinstallMachine& m) { m.files.add_file("C:\\grldr", "X", read_only); },
       "写入引导文件失败，本次操作已取消，系统不会重启！", 0},
      {"ghostwj.bat cannot be written", [](ReinstallMachine& m) {  // a folder of that name
         // Turns C:\GHOSTWJ.BAT into a folder so that writing the file fails.
         m.files.contents.erase("C:\\GHOSTWJ.BAT");
         m.files.attributes["C:\\GHOSTWJ.BAT"] = directory;
       },
       "写入C:\\ghostwj.bat失败，本次操作已取消，系统不会重启！", 0},
      {"GBK cannot be had for the line", [](ReinstallMachine& m) { m.codec.without_gbk = true; },
       "写入C:\\ghostwj.bat失败，本次操作已取消，系统不会重启！", 0, kChineseLine},
      {"bcdedit cannot give the entry its device",
       [&](ReinstallMachine& m) { m.processes.exit_codes[device] = 1; },
       "添加启动项失败，本次操作已取消，系统不会重启！", 2},
      {"bcdedit cannot make the entry the next start",
       [&](ReinstallMachine& m) { m.processes.exit_codes[bootsequence] = 1; },
       "添加启动项失败，本次操作已取消，系统不会重启！", 5},
      {"bcdedit cannot be started", [](ReinstallMachine& m) { m.processes.exit_code.reset(); },
       "添加启动项失败，本次操作已取消，系统不会重启！", 0},
      {"boot.ini cannot be saved",
       [](ReinstallMachine& m) {
         use_windows_xp(m);
         m.files.add_file("C:\\boot.ini", "[boot loader]\r\ntimeout=30\r\n", hidden);
         m.files.add_file("C:\\boot.bak", "FOREIGN", read_only | hidden);
       },
       "添加启动项失败，本次操作已取消，系统不会重启！", 0},
  };
  // Each row starts from a fresh machine holding an earlier ghostwj.bat.
  for (const auto& c : cases) {
    ReinstallMachine m;
    m.files.add_file("C:\\ghostwj.bat", kEarlierLine);
    c.arrange(m);
    EXPECT_FALSE(set_up_restart(m.app, c.line)) << c.what;
    ASSERT_EQ(m.ui.messages.size(), 1u) << c.what;
    EXPECT_EQ(m.ui.messages[0].text, c.message) << c.what;
    EXPECT_TRUE(m.power.calls.empty()) << c.what;
    // bcdedit_runs includes the failing command: device is the second run, bootsequence the fifth,
    // and a bcdedit that cannot start counts none.
    EXPECT_EQ(m.processes.command_lines.size(), c.bcdedit_runs) << c.what;
    // After a failure ghostwj.bat holds neither the earlier line nor the new one, and boot.ini
    // gets no grldr entry.
    EXPECT_NE(m.files.bytes_of("C:\\ghostwj.bat"), kEarlierLine) << c.what;
    EXPECT_NE(m.files.bytes_of("C:\\ghostwj.bat"), c.line) << c.what;
    EXPECT_EQ(m.files.bytes_of("C:\\boot.ini").find("grldr"), std::string::npos) << c.what;
    EXPECT_FALSE(m.app.state.restart_setup_running) << c.what;
  }
}

// The boot manager of Vista and later reads no boot.ini: there the entry goes
// through bcdedit whatever the name's code, and grldr.mbr, which it starts,
// is written; 2000, XP and 2003 keep boot.ini. A compatibility mode that
// reports XP (5.1) changes neither.
TEST(RestartSetUp, TheBootEntryRoadFollowsTheBootManager) {
  const struct {
    const char* what;
    std::uint32_t true_major, true_minor, reported_major, reported_minor;
    std::uint8_t product_type;
    bool bcdedit;
  } cases[] = {
      {"Vista", 6, 0, 6, 0, 1, true},
      {"Server 2008", 6, 0, 6, 0, 3, true},
      {"Server 2008 R2", 6, 1, 6, 1, 3, true},
      {"Server 2012 R2", 6, 3, 6, 2, 3, true},
      {"7", 6, 1, 6, 1, 1, true},
      {"XP", 5, 1, 5, 1, 1, false},
      {"Server 2003", 5, 2, 5, 2, 3, false},
      {"Vista as XP", 6, 0, 5, 1, 1, true},
      {"Server 2008 as XP", 6, 0, 5, 1, 3, true},
      {"7 as XP", 6, 1, 5, 1, 1, true},
      {"8 as XP", 6, 2, 5, 1, 1, true},
      {"Server 2012 R2 as XP", 6, 3, 5, 1, 3, true},
      {"10 as XP", 10, 0, 5, 1, 1, true},
      {"Server 2003 as XP", 5, 2, 5, 1, 3, false},
  };
  // The road follows true_major alone. 6 and above takes bcdedit, with six runs, grldr.mbr written
  // and boot.ini untouched, and 5 edits boot.ini. Neither the reported version nor the product
  // type changes it.
  for (const auto& c : cases) {
    ReinstallMachine m;
    m.windows_version.facts->true_major = c.true_major;
    m.windows_version.facts->true_minor = c.true_minor;
    m.windows_version.facts->product_type = c.product_type;
    // Only minor and major are packed here, so the build bits stay 0.
    m.windows_version.reported = (c.reported_minor << 8) | c.reported_major;
    // Every row has a boot.ini, so an entry written to it would show.
    m.files.add_file("C:\\boot.ini", "[boot loader]\r\ntimeout=30\r\n");
    EXPECT_TRUE(set_up_restart(m.app, kLine)) << c.what;
    EXPECT_EQ(m.processes.command_lines.size(), c.bcdedit ? 6u : 0u) << c.what;
    EXPECT_EQ(m.files.bytes_of("C:\\boot.ini").find("grldr") == std::string::npos, c.bcdedit) << c.what;
    EXPECT_EQ(m.files.file_exists("C:\\grldr.mbr"), c.bcdedit) << c.what;
  }
}

// The next start boots the entry once /bootsequence succeeded: cancelling
// then would delete the line that start runs.
TEST(RestartSetUp, AFailureAfterTheEntryIsNextInLineStillRestarts) {
  // Index 5 is the command after /bootsequence.
  const std::string timeout = bcd_boot_entry_commands("Korvane一键装机", "C:\\Windows\\system32\\")[5];
  // Covers both an exit code of 1 and a command that cannot start at all.
  for (const bool vanished : {true, false}) {
    ReinstallMachine m;
    if (vanished) {
      m.processes.cannot_start.insert(timeout);
    } else {
      m.processes.exit_codes[timeout] = 1;
    }
    EXPECT_TRUE(set_up_restart(m.app, kLine)) << vanished;
    EXPECT_TRUE(m.ui.messages.empty()) << vanished;
    EXPECT_EQ(m.files.bytes_of("C:\\ghostwj.bat"), kLine) << vanished;
    EXPECT_EQ(m.power.calls, (std::vector<std::string>{"privilege:SeShutdownPrivilege", "restart"})) << vanished;
  }
}

// boot.ini holds the entry's title in GBK; a Windows without code page 936
// has it only for a plain ASCII title.
TEST(RestartSetUp, OnTheBootIniRoadWithoutCodePage936OnlyAnAsciiTitleSetsUp) {
  // Without code page 936 only the ASCII title sets up; the Chinese one is refused before any
  // write.
  for (const char* title : {"Korvane一键装机", "Korvane"}) {
    const bool ascii = std::string_view(title) == "Korvane";
    ReinstallMachine m;
    use_windows_xp(m);
    m.codec.without_gbk = true;
    m.app.state.boot_entry_title = title;
    m.files.add_file("C:\\boot.ini", "[boot loader]\r\ntimeout=30\r\n");
    EXPECT_EQ(set_up_restart(m.app, kLine), ascii) << title;
    EXPECT_EQ(m.power.calls.empty(), !ascii) << title;
    if (ascii) {
      EXPECT_TRUE(m.ui.messages.empty());
      // The entry is written as C:\grldr="title" followed by CR LF.
      EXPECT_NE(m.files.bytes_of("C:\\boot.ini").find("C:\\grldr=\"Korvane\"\r\n"), std::string::npos);
    } else {
      ASSERT_EQ(m.ui.messages.size(), 1u);
      EXPECT_EQ(m.ui.messages[0].text, "无法把文字转换为GBK编码，本次操作已取消！");
      EXPECT_TRUE(m.files.written.empty()) << "refused before anything is written";
    }
  }
}

TEST(RestartSetUp, ABuildWithoutPayloadChangesNothing) {
  ReinstallMachine m;
  m.resources.files.erase("grldr.mbr");
  m.files.add_file("C:\\ghostwj.bat", kEarlierLine);
  // A missing grldr.mbr is caught before any write, so here, unlike a failed step, the earlier
  // ghostwj.bat is kept.
  EXPECT_FALSE(set_up_restart(m.app, kLine));
  ASSERT_EQ(m.ui.messages.size(), 1u);
  EXPECT_EQ(m.ui.messages[0].text, "缺少引导文件grldr.mbr，此版本无法设置重启后的装机环境，请使用完整版本！");
  EXPECT_TRUE(m.files.written.empty());
  EXPECT_EQ(m.files.bytes_of("C:\\ghostwj.bat"), kEarlierLine);
  EXPECT_TRUE(m.processes.command_lines.empty());
  EXPECT_TRUE(m.power.calls.empty());
}

TEST(RestartSetUp, ASecondSetUpWhileOneRunsDoesNothing) {
  ReinstallMachine m;
  bool second = true;
  // The nested call runs while the first set-up starts bcdedit and must return false, changing
  // nothing.
  m.processes.on_start = [&](const std::string&) {
    if (second) second = set_up_restart(m.app, kEarlierLine);
  };
  EXPECT_TRUE(set_up_restart(m.app, kLine));
  EXPECT_FALSE(second);
  EXPECT_EQ(m.files.bytes_of("C:\\ghostwj.bat"), kLine);
  EXPECT_EQ(m.processes.command_lines.size(), 6u);
  // The two power calls of a single restart.
  EXPECT_EQ(m.power.calls.size(), 2u);
  EXPECT_TRUE(m.ui.messages.empty());
}

}  // namespace
}  // namespace korvane::reinstall
