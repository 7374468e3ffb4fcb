// System identification and the boot environment on a real (Wine) machine.
// tests/wine/run maps D: and E: to temporary folders after C:, and sets the
// prefix's Windows version (win10 unless told otherwise).
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "reinstall/bcdedit_tool.h"
#include "reinstall/boot_entry.h"
#include "reinstall/boot_files.h"
#include "reinstall/boot_payload.h"
#include "reinstall/ghost_lines.h"
#include "sysinfo/machine_facts.h"
#include "sysinfo/os_codes.h"
#include "sysinfo/windows_name.h"
#include "platform/win32/utf.h"
#include "program_folder.h"
#include "win32_machine.h"

namespace korvane::win32 {
namespace {

using namespace platform::file_attribute;

// The build's carried files, with stand-ins for a payload the build may lack.
class ResourcesWithPayload : public platform::Resources {
 public:
  // Looks the name up in extra first and falls back to the build's carried files only when it is
  // absent, so an entry in extra shadows a carried file of the same name, as the bcdedit.exe added
  // in TheCarriedCopyIsWrittenAndMarked does.
  std::string_view resource(std::string_view name) const override {
    const auto it = extra.find(std::string(name));
    return it != extra.end() ? std::string_view(it->second) : carried.resource(name);
  }
  Win32Resources carried;
  std::map<std::string, std::string> extra{
      {"rdos.ima", "RDOS IMAGE STAND-IN"}, {"grldr", "GRLDR STAND-IN"}, {"grldr.mbr", "GRLDR.MBR STAND-IN"}};
};

// The real machine with the payload's stand-ins, ready for the set-up routines.
struct Win32BootMachine {
  // payload is declared before machine, so it is constructed first and its address is valid when
  // handed to the machine; reordering the members would pass a pointer to an unbuilt object.
  explicit Win32BootMachine(platform::Shell* shell_instead = nullptr) : machine(&payload, shell_instead) {
    machine.app.state.boot_entry_title = "Korvane一键装机";
  }
  ResourcesWithPayload payload;
  Win32Machine machine;
  // These references bind after machine is constructed because they are declared after it.
  app::App& app = machine.app;
  Win32FileSystem& files = machine.files;
  Win32Shell& shell = machine.shell;
};

// Setting only the archive attribute first clears read-only, hidden and system, which the tests
// put on some files and which would make the delete fail.
void remove_file(const std::string& path) {
  Win32FileSystem files;
  files.set_file_attributes(path, archive);
  files.delete_file(path);
}

TEST(Win32SystemIdentification, NamesTheWindowsThePrefixImitates) {
  Win32Machine m;
  const auto facts = m.windows_version.windows_facts();
  ASSERT_TRUE(facts);
  // Maps the true major and minor version to the expected full name and OS code; a prefix
  // imitating any other version fails the following assertion with the version it reports.
  const std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<std::string, sysinfo::OsCode>> known{
      {{10, 0}, {"Windows 10", 10}}, {{6, 1}, {"Windows 7", 7}}, {{5, 1}, {"Windows XP", 3}}};
  const auto it = known.find({facts->true_major, facts->true_minor});
  ASSERT_NE(it, known.end()) << "prefix reports " << facts->true_major << "." << facts->true_minor;
  EXPECT_EQ(sysinfo::os_full_name(m.windows_version, m.registry), it->second.first);
  EXPECT_EQ(sysinfo::os_code_from_name(m.windows_version, m.registry), it->second.second);

  // Without a supported-OS list in the manifest, Windows 10 reports 6.2 to us.
  const std::uint32_t reported = m.windows_version.reported_version();
  if (facts->true_major == 10) {
    EXPECT_EQ(reported & 0xFFFF, 0x0206u);
  }
  // On Windows 10 the reported 6.2 is expected to give code 6; on other versions the code must
  // match what the reported value maps to.
  EXPECT_EQ(sysinfo::nt_version_code(m.windows_version),
            facts->true_major == 10 ? 6 : sysinfo::nt_version_code_for(reported));

  const std::string with_build =
      sysinfo::os_full_name(m.windows_version, m.registry, {.with_arch = true, .with_build = true});
  // The name with build is the plain name, the architecture, and the low 16 bits of the true build
  // number in parentheses.
  EXPECT_EQ(with_build, it->second.first + " x64 (Build:" + std::to_string(facts->true_build & 0xFFFF) + ")");
  EXPECT_EQ(sysinfo::os_bitness(m.windows_version), 64) << "the 64-bit build on 64-bit Windows";
  EXPECT_FALSE(facts->bitness.wow64);
  EXPECT_FALSE(sysinfo::cpu_brand_string(m.processor).empty());
}

TEST(Win32Volumes, FileSystemAndDeviceNumbersOfThePrefixDrives) {
  Win32Machine m;
  EXPECT_EQ(sysinfo::volume_file_system_name(m.volumes, "C:\\"), "NTFS");
  // A drive that does not exist yields 255 spaces rather than an empty string.
  EXPECT_EQ(sysinfo::volume_file_system_name(m.volumes, "Q:\\"), std::string(255, ' '));

  // Wine answers with device 0 and the drives' order as partitions.
  const struct {
    const char* drive;
    int disk, partition;
  } drives[] = {{"C:\\", 1, 1}, {"D:\\", 1, 2}, {"E:\\", 1, 3}};
  for (const auto& d : drives) {
    EXPECT_EQ(reinstall::drive_disk_number(m.volumes, d.drive), d.disk) << d.drive;
    EXPECT_EQ(reinstall::drive_partition_number(m.volumes, d.drive), d.partition) << d.drive;
  }
  // An unmapped drive gives -1 for both disk and partition.
  EXPECT_EQ(reinstall::drive_disk_number(m.volumes, "Q:\\"), -1);
  EXPECT_EQ(reinstall::drive_partition_number(m.volumes, "Q:\\"), -1);
}

TEST(Win32Processes, WaitsForTheExitCode) {
  Win32Processes processes;
  int pumped = 0;
  // The child's exit code comes back; a program that cannot be started gives no value, and an
  // empty pump function is accepted.
  EXPECT_EQ(processes.run_hidden_and_wait("cmd.exe /c exit 3", [&] { ++pumped; }), 3u);
  EXPECT_EQ(processes.run_hidden_and_wait("no-such-program-here.exe", {}), std::nullopt);
}

// Once the last window has gone a quit waits for the message loop; a child
// still running must be waited for without spinning and the quit kept.
TEST(Win32Processes, APendingQuitNeitherSpinsNorIsLost) {
  Win32Processes processes;
  // Runs once with a pump and once with an empty function, so both paths must leave the quit in
  // place.
  for (const bool with_pump : {true, false}) {
    int pumped = 0;
    // The quit is posted before the child starts; ping -n 2 keeps it alive about a second, and at
    // most five pumps show the wait does not loop on the pending WM_QUIT.
    PostQuitMessage(7);
    const auto pump = with_pump ? std::function<void()>([&] { ++pumped; }) : std::function<void()>();
    EXPECT_EQ(processes.run_hidden_and_wait("cmd.exe /c ping -n 2 127.0.0.1 >nul & exit 4", pump), 4u);
    EXPECT_LE(pumped, 5);
    MSG msg;
    // The quit must still be queued afterwards, with the exit code it was posted with.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT) << "left for the loop";
    EXPECT_EQ(msg.wParam, 7u);
  }
}

TEST(Win32BootFiles, WrittenAtTheSystemDriveRootWithTheCarriedMenu) {
  Win32BootMachine m;
  const std::string root = sysinfo::system_drive_root(m.shell);
  ASSERT_EQ(root, "C:\\");

  // Only when the build lacks the real image: the refusal must name the missing file.
  if (m.payload.carried.resource("rdos.ima").empty()) {
    EXPECT_NE(reinstall::boot_payload_refusal(m.payload.carried).find("rdos.ima"), std::string::npos)
        << "a build without the payload says what it lacks";
  }
  ASSERT_EQ(reinstall::boot_payload_refusal(m.payload), "");
  ASSERT_TRUE(reinstall::write_boot_files(m.app, sysinfo::boot_entry_road(m.machine.windows_version, m.machine.registry)));

  // The menu starts with a UTF-8 byte-order mark and uses CRLF line ends.
  const std::string menu =
      "\xEF\xBB\xBF"
      "timeout 5\r\ndefault 0\r\ncolor blue\r\n\r\n#graphicsmode -1 800:600\r\n\r\n#font /Boot/grub/234.hex\r\n"
      "color border=0xffffff\r\n\r\ntitle YES>>>>>>>>>\r\nmap --mem /rdos.ima (fd0)\r\nmap --hook\r\n"
      "chainloader (fd0)+1\r\nrootnoverify (fd0)\r\n\r\ntitle NO<<<<<<<<<<\r\nconfigfile (md)4+8\r\n";
  EXPECT_EQ(m.files.read_file("C:\\menu.lst"), menu);
  EXPECT_EQ(m.files.read_file("C:\\rdos.ima"), "RDOS IMAGE STAND-IN");
  EXPECT_EQ(m.files.read_file("C:\\grldr"), "GRLDR STAND-IN");
  EXPECT_EQ(m.files.read_file("C:\\grldr.mbr"), "GRLDR.MBR STAND-IN") << "NT 6.x writes the boot-sector loader";

  m.app.state.working_root = "D:\\tesmo";
  // E: is partition 3 of disk 1 and the system drive C: is partition 1, giving src=1:3 and
  // dst=1:1.
  const std::string line = reinstall::ghost_file_restore_line(m.app, "E:\\系统.gho");
  EXPECT_EQ(line, "ghost.exe -clone,mode=pload,src=1:3\\系统.gho:1,dst=1:1 -fx -sure -rb");
  ASSERT_TRUE(reinstall::write_ghost_batch(m.app, line));
  // The batch file does not hold the UTF-8 of the restore line: the non-ASCII name is written as
  // the escaped bytes shown.
  EXPECT_EQ(m.files.read_file("C:\\ghostwj.bat"),
            "ghost.exe -clone,mode=pload,src=1:3\\\xCF\xB5\xCD\xB3.gho:1,dst=1:1 -fx -sure -rb");

  for (const char* name : {"menu.lst", "rdos.ima", "grldr", "grldr.mbr", "ghostwj.bat"}) remove_file(root + name);
}

TEST(Win32BcdBootEntry, TheRecordingBcdeditInTheProgramFolderReceivesTheSixLines) {
  ShellWithProgramFolder shell;
  Win32BootMachine m(&shell);
  const std::string tool = "D:\\Korvane\\bcdedit.exe";
  // The recording copy is placed in the program folder, overwriting any earlier copy, and the
  // current folder is moved there; KORVANE_BCDEDIT_RECORD tells it which file to append the
  // commands to.
  ASSERT_TRUE(CopyFileW(build_file(KORVANE_RECORDING_BCDEDIT).c_str(), L"D:\\Korvane\\bcdedit.exe", FALSE))
      << KORVANE_RECORDING_BCDEDIT;
  const auto attributes_before = m.files.file_attributes(tool);
  wchar_t previous_folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous_folder);
  SetCurrentDirectoryW(L"D:\\Korvane");
  const std::string record = "D:\\bcdedit-record.txt";
  remove_file(record);
  SetEnvironmentVariableW(L"KORVANE_BCDEDIT_RECORD", L"D:\\bcdedit-record.txt");

  EXPECT_TRUE(reinstall::add_bcd_boot_entry(m.app));

  // The six commands in order, with the doubled spaces exactly as they are sent.
  EXPECT_EQ(m.files.read_file(record),
            "bcdedit /create  {ffffffff-8d96-11de-8e71-ffffffffffff} /d \"Korvane一键装机\" /application BOOTSECTOR\n"
            "bcdedit /set {ffffffff-8d96-11de-8e71-ffffffffffff} device partition=C:\n"
            "bcdedit /set  {ffffffff-8d96-11de-8e71-ffffffffffff}  path  \\grldr.mbr\n"
            "bcdedit /displayorder {ffffffff-8d96-11de-8e71-ffffffffffff} /addlast\n"
            "bcdedit /bootsequence {ffffffff-8d96-11de-8e71-ffffffffffff}\n"
            "bcdedit /timeout 5\n");
  // Attributes taken before the run must be unchanged, showing the existing tool was not
  // rewritten.
  EXPECT_EQ(m.files.file_attributes(tool), attributes_before) << "a copy already there is used unchanged";

  SetCurrentDirectoryW(previous_folder);
  remove_file(record);
  remove_file(tool);
}

TEST(Win32BcdeditTool, TheCarriedCopyIsWrittenAndMarked) {
  ShellWithProgramFolder shell;
  Win32BootMachine m(&shell);
  m.payload.extra["bcdedit.exe"] = "CARRIED BCDEDIT";
  EXPECT_TRUE(reinstall::ensure_bcdedit_tool(m.app.ports));
  EXPECT_EQ(m.files.read_file("D:\\Korvane\\bcdedit.exe"), "CARRIED BCDEDIT");
  const auto attributes = m.files.file_attributes("D:\\Korvane\\bcdedit.exe");
  ASSERT_TRUE(attributes);
  // Masks to the three bits, so other attributes such as archive may be set.
  EXPECT_EQ(*attributes & (read_only | hidden | system), read_only | hidden | system);

  remove_file("D:\\Korvane\\bcdedit.exe");
}

TEST(Win32BootIni, AHiddenReadOnlySystemBootIniIsSavedOnceAndChanged) {
  Win32BootMachine m;
  const std::string original =
      "[boot loader]\r\ntimeout=30\r\ndefault=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n"
      "[operating systems]\r\nmulti(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" "
      "/fastdetect\r\n";
  ASSERT_TRUE(m.files.write_file("C:\\boot.ini", original));
  // The file starts read-only, hidden and system, so the routine has to clear those before
  // writing.
  ASSERT_TRUE(m.files.set_file_attributes("C:\\boot.ini", read_only | hidden | system));

  EXPECT_TRUE(reinstall::add_boot_ini_entry(m.app));
  // A second run must keep the backup as the original and not add a second entry, as the expected
  // contents below show.
  EXPECT_TRUE(reinstall::add_boot_ini_entry(m.app)) << "a second run before the restart";

  EXPECT_EQ(m.files.read_file("C:\\boot.bak"), original);
  // The timeout becomes 5, the default points at C:\grldr, and one line for C:\grldr with the
  // entry title in the escaped bytes is appended.
  EXPECT_EQ(m.files.read_file("C:\\boot.ini"),
            "[boot loader]\r\ntimeout=5\r\ndefault=C:\\grldr\r\n"
            "[operating systems]\r\nmulti(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"Microsoft Windows XP Professional\" "
            "/fastdetect\r\nC:\\grldr=\"Korvane\xD2\xBB\xBC\xFC\xD7\xB0\xBB\xFA\"\r\n");
  EXPECT_EQ(m.files.file_attributes("C:\\boot.ini").value_or(0) & (read_only | hidden | system), 0u);

  remove_file("C:\\boot.ini");
  remove_file("C:\\boot.bak");
}

}  // namespace
}  // namespace korvane::win32
