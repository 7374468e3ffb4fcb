#include "reinstall/boot_entry.h"

#include <gtest/gtest.h>

#include "reinstall/reboot.h"
#include "reinstall_machine.h"

namespace korvane::reinstall {
namespace {

using namespace platform::file_attribute;

TEST(BcdBootEntry, SixCommandLinesToTheByteEachWaitedFor) {
  ReinstallMachine m;
  m.resources.files["bcdedit.exe"] = "CARRIED";
  const std::string tool = "C:\\Program Files\\Korvane\\bcdedit.exe";
  m.processes.on_start = [&](const std::string&) { EXPECT_TRUE(m.files.file_exists(tool)) << "kept before the first run"; };

  EXPECT_TRUE(add_bcd_boot_entry(m.app));
  const std::vector<std::string> expected{
      "bcdedit /create  {ffffffff-8d96-11de-8e71-ffffffffffff} /d \"Korvane一键装机\" /application BOOTSECTOR",
      "bcdedit /set {ffffffff-8d96-11de-8e71-ffffffffffff} device partition=C:",
      "bcdedit /set  {ffffffff-8d96-11de-8e71-ffffffffffff}  path  \\grldr.mbr",
      "bcdedit /displayorder {ffffffff-8d96-11de-8e71-ffffffffffff} /addlast",
      "bcdedit /bootsequence {ffffffff-8d96-11de-8e71-ffffffffffff}",
      "bcdedit /timeout 5",
  };
  EXPECT_EQ(m.processes.command_lines, expected);
  EXPECT_FALSE(m.files.file_exists("C:\\boot.ini")) << "the bcdedit road leaves boot.ini alone";
}

TEST(BcdBootEntry, DeviceIsTheDriveOfTheSystemFolderAndFailuresDoNotStopTheOthers) {
  ReinstallMachine m;
  m.shell.folders[platform::SpecialFolder::system] = "E:\\WINDOWS\\system32\\";
  m.processes.exit_code = 1;  // the entry exists already: /create fails, the rest run again
  EXPECT_TRUE(add_bcd_boot_entry(m.app));
  ASSERT_EQ(m.processes.command_lines.size(), 6u);
  EXPECT_EQ(m.processes.command_lines[1], "bcdedit /set {ffffffff-8d96-11de-8e71-ffffffffffff} device partition=E:");

  ReinstallMachine nothing_starts;
  nothing_starts.processes.exit_code.reset();
  EXPECT_FALSE(add_bcd_boot_entry(nothing_starts.app));
}

class BootIniEntry : public testing::Test {
 protected:
  static constexpr const char* kXpBootIni =
      "[boot loader]\r\n"
      "timeout=30\r\n"
      "default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n"
      "[operating systems]\r\n"
      "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" /noexecute=optin "
      "/fastdetect\r\n";

  std::string title_gbk() {
    std::string gbk;
    EXPECT_TRUE(m.codec.utf8_to_gbk("\"Korvane一键装机\"", gbk));
    return gbk;
  }

  std::string changed_xp_boot_ini() {
    return "[boot loader]\r\n"
           "timeout=5\r\n"
           "default=C:\\grldr\r\n"
           "[operating systems]\r\n"
           "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" /noexecute=optin "
           "/fastdetect\r\n"
           "C:\\grldr=" + title_gbk() + "\r\n";
  }

  ReinstallMachine m;
};

TEST_F(BootIniEntry, AReadOnlyHiddenSystemBootIniIsSavedAndChanged) {
  m.files.add_file("C:\\boot.ini", kXpBootIni, read_only | hidden | system);
  EXPECT_TRUE(add_boot_ini_entry(m.app));
  EXPECT_EQ(m.files.bytes_of("C:\\boot.ini"), changed_xp_boot_ini());
  EXPECT_EQ(m.files.bytes_of("C:\\boot.bak"), kXpBootIni);
  EXPECT_EQ(m.files.file_attributes("C:\\boot.ini"), archive) << "the DOS side marks it again";
  EXPECT_EQ(m.files.file_attributes("C:\\boot.bak"), archive);
}

TEST_F(BootIniEntry, ASecondRunBeforeTheRestartKeepsTheFirstSavedCopy) {
  m.files.add_file("C:\\boot.ini", kXpBootIni, read_only | hidden | system);
  ASSERT_TRUE(add_boot_ini_entry(m.app));
  EXPECT_TRUE(add_boot_ini_entry(m.app));
  EXPECT_EQ(m.files.bytes_of("C:\\boot.bak"), kXpBootIni);
  EXPECT_EQ(m.files.bytes_of("C:\\boot.ini"), changed_xp_boot_ini()) << "the same change, not a second entry";
}

TEST_F(BootIniEntry, AStaleBackupIsReplacedWhenBootIniIsStillTheOriginal) {
  m.files.add_file("C:\\boot.ini", kXpBootIni);
  m.files.add_file("C:\\boot.bak", "[boot loader]\r\ntimeout=1\r\n");
  EXPECT_TRUE(add_boot_ini_entry(m.app));
  EXPECT_EQ(m.files.bytes_of("C:\\boot.bak"), kXpBootIni);
}

TEST_F(BootIniEntry, WithoutBootIniANewOneIsWrittenAndNothingSaved) {
  EXPECT_TRUE(add_boot_ini_entry(m.app));
  EXPECT_EQ(m.files.bytes_of("C:\\boot.ini"),
            "[boot loader]\r\ntimeout=5\r\ndefault=C:\\grldr\r\n[operating systems]\r\nC:\\grldr=" + title_gbk() +
                "\r\n");
  EXPECT_FALSE(m.files.file_exists("C:\\boot.bak"));
}

TEST_F(BootIniEntry, BootIniStaysUnchangedWhenItCannotBeSaved) {
  m.files.add_file("C:\\boot.ini", kXpBootIni, read_only | hidden | system);
  m.files.add_file("C:\\boot.bak", "SOMEONE ELSE'S", read_only | hidden);
  EXPECT_FALSE(add_boot_ini_entry(m.app));
  EXPECT_EQ(m.files.bytes_of("C:\\boot.ini"), kXpBootIni);
  EXPECT_EQ(m.files.bytes_of("C:\\boot.bak"), "SOMEONE ELSE'S");
}

TEST(RebootNow, EnablesThePrivilegeThenAsksForTheRestart) {
  ReinstallMachine m;
  EXPECT_TRUE(reboot_now(m.app));
  EXPECT_EQ(m.power.calls, (std::vector<std::string>{"privilege:SeShutdownPrivilege", "restart"}));
  m.power.refuse = true;
  EXPECT_FALSE(reboot_now(m.app));
}

}  // namespace
}  // namespace korvane::reinstall
