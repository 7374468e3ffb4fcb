/*
 * Checks the files written for the boot entry and the bcdedit.exe the bcdedit road runs.
 * write_boot_files puts rdos.ima, grldr and menu.lst, plus grldr.mbr on the bcdedit road, at the
 * root of the Windows drive, and writes nothing when a payload resource is missing.
 * ensure_bcdedit_tool keeps a copy already in the program folder, else writes the carried one,
 * else copies Windows' own, and marks a written copy read-only, hidden and system.
 */
#include "reinstall/boot_files.h"

#include <gtest/gtest.h>

#include "reinstall/bcdedit_tool.h"
#include "reinstall/boot_payload.h"
#include "reinstall_machine.h"

namespace korvane::reinstall {
namespace {

using namespace platform::file_attribute;

constexpr auto kBcdedit = sysinfo::BootEntryRoad::bcdedit;

TEST(MenuLst, CarriedFileIsTheSeventeenLinesWithBomAndCrLf) {
  // Three BOM bytes, then the menu with CRLF ends; the size check pins the byte count at 260.
  const std::string expected =
      "\xEF\xBB\xBF"
      "timeout 5\r\ndefault 0\r\ncolor blue\r\n\r\n#graphicsmode -1 800:600\r\n\r\n#font /Boot/grub/234.hex\r\n"
      "color border=0xffffff\r\n\r\ntitle YES>>>>>>>>>\r\nmap --mem /rdos.ima (fd0)\r\nmap --hook\r\n"
      "chainloader (fd0)+1\r\nrootnoverify (fd0)\r\n\r\ntitle NO<<<<<<<<<<\r\nconfigfile (md)4+8\r\n";
  EXPECT_EQ(carried_menu_lst(), expected);
  EXPECT_EQ(expected.size(), 260u);
}

TEST(WriteBootFiles, GrldrMbrOnlyOnTheBootManagersRoad) {
  for (const auto road : {sysinfo::BootEntryRoad::boot_ini, sysinfo::BootEntryRoad::bcdedit}) {
    const bool mbr = road == sysinfo::BootEntryRoad::bcdedit;
    ReinstallMachine m;
    // An older rdos.ima is replaced with the resource bytes.
    m.files.add_file("C:\\rdos.ima", "OLD");
    ASSERT_TRUE(write_boot_files(m.app, road)) << mbr;
    EXPECT_EQ(m.files.bytes_of("C:\\rdos.ima"), "RDOS-IMAGE") << mbr << ": replaced";
    EXPECT_EQ(m.files.bytes_of("C:\\grldr"), "GRLDR") << mbr;
    EXPECT_EQ(m.files.bytes_of("C:\\menu.lst"), carried_menu_lst()) << mbr;
    EXPECT_EQ(m.files.file_exists("C:\\grldr.mbr"), mbr) << mbr;
  }
}

TEST(WriteBootFiles, GoToTheRootOfTheWindowsDrive) {
  ReinstallMachine m;
  m.shell.folders[platform::SpecialFolder::windows] = "D:\\WINDOWS\\";
  ASSERT_TRUE(write_boot_files(m.app, kBcdedit));
  // The drive comes from the Windows folder, and the files are written in this order.
  EXPECT_EQ(m.files.written, (std::vector<std::string>{"D:\\rdos.ima", "D:\\grldr", "D:\\menu.lst", "D:\\grldr.mbr"}));
}

TEST(WriteBootFiles, AFailedWriteIsReported) {
  ReinstallMachine m;
  // A read-only grldr fails its write; the result is false, but menu.lst, written after it, still
  // arrives.
  m.files.add_file("C:\\grldr", "LOCKED", read_only);
  EXPECT_FALSE(write_boot_files(m.app, kBcdedit));
  EXPECT_EQ(m.files.bytes_of("C:\\menu.lst"), carried_menu_lst()) << "the others are still written";
}

TEST(BootPayload, ABuildWithoutAFileRefusesBeforeWritingAnything) {
  for (const char* name : {"rdos.ima", "grldr", "grldr.mbr"}) {
    ReinstallMachine m;
    // Without one payload file, the refusal names it and write_boot_files writes nothing at all.
    m.resources.files.erase(name);
    EXPECT_EQ(missing_boot_file(m.resources), name);
    const std::string refusal = boot_payload_refusal(m.resources);
    EXPECT_NE(refusal.find(name), std::string::npos) << refusal;
    EXPECT_FALSE(write_boot_files(m.app, kBcdedit));
    EXPECT_TRUE(m.files.written.empty()) << name;
  }
  ReinstallMachine complete;
  EXPECT_EQ(boot_payload_refusal(complete.resources), "");
  // Only the three payload files are required; bcdedit.exe may be absent.
  complete.resources.files.erase("bcdedit.exe");
  EXPECT_EQ(boot_payload_refusal(complete.resources), "") << "Windows has a bcdedit of its own";
}

class BcdeditTool : public testing::Test {
 protected:
  const std::string tool = "C:\\Program Files\\Korvane\\bcdedit.exe";
  ReinstallMachine m;
};

TEST_F(BcdeditTool, ACopyInTheProgramFolderIsUsedUnchanged) {
  // An existing copy keeps its bytes and its archive attribute; the carried one is ignored.
  m.files.add_file(tool, "USER'S BCDEDIT", archive);
  m.resources.files["bcdedit.exe"] = "CARRIED";
  EXPECT_TRUE(ensure_bcdedit_tool(m.app.ports));
  EXPECT_EQ(m.files.bytes_of(tool), "USER'S BCDEDIT");
  EXPECT_EQ(m.files.file_attributes(tool), archive);
}

TEST_F(BcdeditTool, TheCarriedCopyIsWrittenAndMarked) {
  m.resources.files["bcdedit.exe"] = "CARRIED";
  EXPECT_TRUE(ensure_bcdedit_tool(m.app.ports));
  EXPECT_EQ(m.files.bytes_of(tool), "CARRIED");
  // A written copy is marked read-only, hidden and system.
  EXPECT_EQ(m.files.file_attributes(tool), read_only | hidden | system);
}

TEST_F(BcdeditTool, WithoutACarriedCopyWindowsOwnIsCopiedFromTheNativeSystemFolder) {
  // Sysnative and system32 differ here: the default machine's process is 32-bit on 64-bit Windows,
  // where Sysnative reaches the real folder.
  m.files.add_file("C:\\Windows\\Sysnative\\bcdedit.exe", "NATIVE 64-BIT");
  m.files.add_file("C:\\Windows\\system32\\bcdedit.exe", "WHAT SYSTEM32 SHOWS");

  EXPECT_TRUE(ensure_bcdedit_tool(m.app.ports)) << "a 32-bit process on 64-bit Windows";
  EXPECT_EQ(m.files.bytes_of(tool), "NATIVE 64-BIT");
  EXPECT_EQ(m.files.file_attributes(tool), read_only | hidden | system);

  ReinstallMachine native;
  native.files.add_file("C:\\Windows\\system32\\bcdedit.exe", "SYSTEM32");
  // A 64-bit process, not under WOW64, takes system32 directly.
  native.windows_version.facts->bitness = {.wow64 = false, .process_is_64_bit = true};
  EXPECT_TRUE(ensure_bcdedit_tool(native.app.ports)) << "a 64-bit process sees the real System32";
  EXPECT_EQ(native.files.bytes_of(tool), "SYSTEM32");
}

TEST_F(BcdeditTool, NoCopyAnywhere) {
  EXPECT_FALSE(ensure_bcdedit_tool(m.app.ports));
  EXPECT_FALSE(m.files.file_exists(tool));
  // Marking a file that does not exist fails too.
  EXPECT_FALSE(set_hidden_system_readonly(m.files, tool));
}

}  // namespace
}  // namespace korvane::reinstall
