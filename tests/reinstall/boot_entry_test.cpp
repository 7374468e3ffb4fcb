/*
 * Checks how the boot entry leading to grldr is made on both roads, and the restart. On the
 * bcdedit road it pins the six command lines byte for byte, the drive they name, and which failing
 * or unstartable command leaves no entry. On the boot.ini road it pins boot.bak, the attributes,
 * repeated and interrupted runs, bare-CR line ends and a title GBK cannot hold. Each case uses a
 * fresh ReinstallMachine and reads back what its fakes recorded.
 */
#include "reinstall/boot_entry.h"

#include <gtest/gtest.h>

#include "reinstall/reboot.h"
#include "reinstall_machine.h"

namespace korvane::reinstall {
namespace {

using namespace platform::file_attribute;

// The carried bytes make add_bcd_boot_entry write the tool into the program folder, and on_start
// checks that copy exists whenever a command starts, the first one included.
TEST(BcdBootEntry, SixCommandLinesToTheByteEachWaitedFor) {
  ReinstallMachine m;
  m.resources.files["bcdedit.exe"] = "CARRIED";
  const std::string tool = "C:\\Program Files\\Korvane\\bcdedit.exe";
  m.processes.on_start = [&](const std::string&) { EXPECT_TRUE(m.files.file_exists(tool)) << "kept before the first run"; };

  EXPECT_TRUE(add_bcd_boot_entry(m.app));
  // Compared byte for byte, so the doubled spaces in the first and third lines are pinned too.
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

TEST(BcdBootEntry, DeviceIsTheDriveOfTheSystemFolder) {
  ReinstallMachine m;
  m.shell.folders[platform::SpecialFolder::system] = "E:\\WINDOWS\\system32\\";
  EXPECT_TRUE(add_bcd_boot_entry(m.app));
  ASSERT_EQ(m.processes.command_lines.size(), 6u);
  EXPECT_EQ(m.processes.command_lines[1], "bcdedit /set {ffffffff-8d96-11de-8e71-ffffffffffff} device partition=E:");
}

// The entry counts as made only when the commands that aim it at grldr.mbr
// and make it the next start succeeded; the first of them that fails ends the
// run, so a half-made entry never becomes the next start. Once it is the next
// start, nothing after it takes that back.
TEST(BcdBootEntry, MadeOnlyWhenItIsAimedAndNextInLine) {
  // The lines add_bcd_boot_entry runs, in the same order, so an index names one step.
  const auto commands = bcd_boot_entry_commands("Korvane一键装机", "C:\\Windows\\system32\\");
  const struct {
    std::size_t failing;
    bool made;
    std::size_t runs;
  } cases[] = {
      {0, true, 6},   // /create: the entry exists already
      {1, false, 2},  // device: no /displayorder, /bootsequence or /timeout
      {2, false, 3},  // path
      {3, false, 4},  // /displayorder: never the next start
      {4, false, 5},  // /bootsequence: the menu's time-out stays the user's
      {5, true, 6},   // /timeout: the menu's, not the entry's
  };
  for (const auto& c : cases) {
    ReinstallMachine m;
    // Only the chosen command exits with 1; the rest succeed.
    m.processes.exit_codes[commands[c.failing]] = 1;
    EXPECT_EQ(add_bcd_boot_entry(m.app), c.made) << commands[c.failing];
    // The expected prefix: a failing device command (index 1) leaves /create and the device line,
    // two runs, and no entry.
    const std::vector<std::string> run(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(c.runs));
    EXPECT_EQ(m.processes.command_lines, run) << commands[c.failing];
  }

  ReinstallMachine nothing_starts;
  // With the fake's exit code cleared, add_bcd_boot_entry reports no entry.
  nothing_starts.processes.exit_code.reset();
  EXPECT_FALSE(add_bcd_boot_entry(nothing_starts.app));
}

// bcdedit gone mid-run (a security program removed the copy): every command
// from the failing one on starts nothing.
TEST(BcdBootEntry, ACommandThatCannotStartEndsTheRunUnlessTheEntryIsNextInLine) {
  const auto commands = bcd_boot_entry_commands("Korvane一键装机", "C:\\Windows\\system32\\");
  for (std::size_t gone_from = 0; gone_from < commands.size(); ++gone_from) {
    ReinstallMachine m;
    m.processes.cannot_start.insert(commands.begin() + static_cast<std::ptrdiff_t>(gone_from), commands.end());
    // Only a /timeout that cannot start (gone_from 5) still counts as made, as the entry is
    // already the next start; a /create that cannot start fails, though a /create that exits with
    // 1 does not.
    EXPECT_EQ(add_bcd_boot_entry(m.app), gone_from == 5) << commands[gone_from];
    // Only started commands are recorded, so the count equals gone_from: from 3 on, three lines
    // and no /displayorder.
    EXPECT_EQ(m.processes.command_lines.size(), gone_from) << commands[gone_from] << ": nothing runs after it";
  }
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

  // The title sits in boot.ini in GBK, quotes included, so the expected text goes through the same
  // codec; a failed conversion fails the calling test.
  std::string title_gbk() {
    std::string gbk;
    EXPECT_TRUE(m.codec.utf8_to_gbk("\"Korvane一键装机\"", gbk));
    return gbk;
  }

  // Only timeout and default change, the original system line stays, and the entry is appended on
  // its own CRLF line.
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

// After the change both boot.ini and boot.bak carry only the archive attribute.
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
  // The second run finds boot.ini already changed, so it neither saves that over boot.bak nor
  // appends a second entry.
  EXPECT_TRUE(add_boot_ini_entry(m.app));
  EXPECT_EQ(m.files.bytes_of("C:\\boot.bak"), kXpBootIni);
  EXPECT_EQ(m.files.bytes_of("C:\\boot.ini"), changed_xp_boot_ini()) << "the same change, not a second entry";
}

TEST_F(BootIniEntry, AStaleBackupIsReplacedWhenBootIniIsStillTheOriginal) {
  // boot.ini is still the original, so the old boot.bak is overwritten with it.
  m.files.add_file("C:\\boot.ini", kXpBootIni);
  m.files.add_file("C:\\boot.bak", "[boot loader]\r\ntimeout=1\r\n");
  EXPECT_TRUE(add_boot_ini_entry(m.app));
  EXPECT_EQ(m.files.bytes_of("C:\\boot.bak"), kXpBootIni);
}

TEST_F(BootIniEntry, WithoutBootIniANewOneIsWrittenAndNothingSaved) {
  // With no boot.ini there is nothing to save.
  EXPECT_TRUE(add_boot_ini_entry(m.app));
  EXPECT_EQ(m.files.bytes_of("C:\\boot.ini"),
            "[boot loader]\r\ntimeout=5\r\ndefault=C:\\grldr\r\n[operating systems]\r\nC:\\grldr=" + title_gbk() +
                "\r\n");
  EXPECT_FALSE(m.files.file_exists("C:\\boot.bak"));
}

TEST_F(BootIniEntry, BootIniStaysUnchangedWhenItCannotBeSaved) {
  m.files.add_file("C:\\boot.ini", kXpBootIni, read_only | hidden | system);
  // This boot.bak cannot be replaced, so the run fails and boot.ini keeps its bytes and
  // attributes.
  m.files.add_file("C:\\boot.bak", "SOMEONE ELSE'S", read_only | hidden);
  EXPECT_FALSE(add_boot_ini_entry(m.app));
  EXPECT_EQ(m.files.bytes_of("C:\\boot.ini"), kXpBootIni);
  EXPECT_EQ(m.files.file_attributes("C:\\boot.ini"), read_only | hidden | system) << "attributes as they were";
  EXPECT_EQ(m.files.bytes_of("C:\\boot.bak"), "SOMEONE ELSE'S");
}

// What an earlier, interrupted or repeated run may have left: the original
// must survive in boot.bak, and a changed boot.ini must never become one.
TEST_F(BootIniEntry, StartingStatesLeftByEarlierRuns) {
  const std::string original = kXpBootIni;
  // Replaces the first occurrence of `from` in a copy of `text`; each `from` used here occurs in
  // kXpBootIni.
  const auto replaced = [&](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const std::string only_timeout = replaced(original, "timeout=30", "timeout=5");
  const std::string only_default = replaced(original, "default=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS",
                                            "default=C:\\grldr");
  const std::string entry_line = "C:\\grldr=" + title_gbk() + "\r\n";
  const struct {
    const char* what;
    std::string ini;
    std::optional<std::string> bak;
    std::optional<std::string> expected_bak;  // nullopt: none may exist
  } cases[] = {
      {"an earlier run changed only the time-out", only_timeout, original, original},
      {"an earlier run changed only the default", only_default, original, original},
      {"an earlier run changed all three keys", changed_xp_boot_ini(), original, original},
      {"our entry and no boot.bak: nothing to save", changed_xp_boot_ini(), std::nullopt, std::nullopt},
      {"grldr as default and no boot.bak", only_default, std::nullopt, std::nullopt},
      {"our entry and a stale boot.bak", changed_xp_boot_ini(), "[boot loader]\r\ntimeout=1\r\n",
       "[boot loader]\r\ntimeout=1\r\n"},
  };
  for (const auto& c : cases) {
    ReinstallMachine machine;
    machine.files.add_file("C:\\boot.ini", c.ini, read_only | hidden | system);
    if (c.bak) machine.files.add_file("C:\\boot.bak", *c.bak);
    EXPECT_TRUE(add_boot_ini_entry(machine.app)) << c.what;
    // read_file gives nullopt for an absent file, so a nullopt expected_bak forbids creating
    // boot.bak: a boot.ini that already names grldr as default is never saved as the original.
    EXPECT_EQ(machine.files.read_file("C:\\boot.bak"), c.expected_bak) << c.what;
    const std::string ini = machine.files.bytes_of("C:\\boot.ini");
    EXPECT_NE(ini.find("timeout=5\r\n"), std::string::npos) << c.what;
    EXPECT_NE(ini.find("default=C:\\grldr\r\n"), std::string::npos) << c.what;
    // Equal first and last positions allow at most one entry line; the next check requires one.
    EXPECT_EQ(ini.find(entry_line), ini.rfind(entry_line)) << c.what << ": one entry";
    EXPECT_NE(ini.find(entry_line), std::string::npos) << c.what;
  }
}

// Lines ended by a bare CR are lines too: nothing is glued onto them, and a
// second set-up finds its own entry again and keeps the first boot.bak.
TEST_F(BootIniEntry, ATitleWithoutGbkChangesNothing) {
  m.files.add_file("C:\\boot.ini", kXpBootIni, read_only | hidden | system);
  // With the title not encodable nothing is written: boot.ini keeps its bytes and attributes and
  // no boot.bak appears.
  m.codec.without_gbk = true;
  EXPECT_FALSE(add_boot_ini_entry(m.app));
  EXPECT_EQ(m.files.bytes_of("C:\\boot.ini"), kXpBootIni);
  EXPECT_EQ(m.files.file_attributes("C:\\boot.ini"), read_only | hidden | system);
  EXPECT_FALSE(m.files.file_exists("C:\\boot.bak"));
}

// Every line keeps its text; our entry stands on a CRLF line of its own, so a
// reader that splits on LF does not run it into the line before.
TEST_F(BootIniEntry, ABareCarriageReturnEndsALine) {
  const std::string bare_cr =
      "[boot loader]\rtimeout=30\rdefault=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r[operating systems]\r"
      "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\"\r";
  m.files.add_file("C:\\boot.ini", bare_cr, read_only | hidden | system);
  ASSERT_TRUE(add_boot_ini_entry(m.app));
  // Earlier bare-CR lines keep their ends and only their values change; the last line's CR gains
  // an LF, so the entry starts a line of its own.
  const std::string expected =
      "[boot loader]\rtimeout=5\rdefault=C:\\grldr\r[operating systems]\r"
      "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\"\r\n"
      "C:\\grldr=" + title_gbk() + "\r\n";
  EXPECT_EQ(m.files.bytes_of("C:\\boot.ini"), expected);

  // A second run must find its entry among the mixed line ends: bytes unchanged, boot.bak still
  // the bare-CR original.
  ASSERT_TRUE(add_boot_ini_entry(m.app));
  EXPECT_EQ(m.files.bytes_of("C:\\boot.ini"), expected);
  EXPECT_EQ(m.files.bytes_of("C:\\boot.bak"), bare_cr);
}

TEST(RebootNow, EnablesThePrivilegeThenAsksForTheRestart) {
  ReinstallMachine m;
  EXPECT_TRUE(reboot_now(m.app));
  // The privilege comes before the restart; with power.refuse set, reboot_now reports false.
  EXPECT_EQ(m.power.calls, (std::vector<std::string>{"privilege:SeShutdownPrivilege", "restart"}));
  m.power.refuse = true;
  EXPECT_FALSE(reboot_now(m.app));
}

}  // namespace
}  // namespace korvane::reinstall
