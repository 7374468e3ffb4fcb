// The program's view of Windows XP, in a prefix that imitates it
// (tests/wine/scenario-windows-xp); skipped under any other version.
#include <windows.h>

#include <gtest/gtest.h>

#include "reinstall/boot_files.h"
#include "sysinfo/machine_facts.h"
#include "sysinfo/os_codes.h"
#include "sysinfo/windows_name.h"
#include "win32_machine.h"

namespace korvane::win32 {
namespace {

// Reads the version the prefix reports and treats a true version of 5.1 as Windows XP. When no
// facts come back, the answer is "not XP", so both tests skip rather than fail.
bool prefix_imitates_windows_xp() {
  Win32WindowsVersion version;
  const auto facts = version.windows_facts();
  return facts && facts->true_major == 5 && facts->true_minor == 1;
}

// Stand-ins for the payload the build may lack.
class PayloadStandIns : public platform::Resources {
 public:
  // The three payload names get a fixed, non-empty text, so write_boot_files has something to
  // write even in a build that does not carry them. Every other name is passed on to the real
  // carried files.
  std::string_view resource(std::string_view name) const override {
    if (name == "rdos.ima" || name == "grldr" || name == "grldr.mbr") return "STAND-IN";
    return carried.resource(name);
  }
  Win32Resources carried;
};

TEST(WindowsXp, NamedWindowsXpWithItsCodesAndTheBootIniRoad) {
  if (!prefix_imitates_windows_xp()) GTEST_SKIP() << "the prefix does not imitate Windows XP";
  Win32Machine m;
  EXPECT_EQ(sysinfo::os_full_name(m.windows_version, m.registry), "Windows XP");
  const sysinfo::OsCode os_code = sysinfo::os_code_from_name(m.windows_version, m.registry);
  EXPECT_EQ(os_code, 3);
  const sysinfo::NtVersionCode nt = sysinfo::nt_version_code(m.windows_version);
  EXPECT_EQ(nt, 2);
  EXPECT_EQ(sysinfo::boot_entry_road(m.windows_version, m.registry), sysinfo::BootEntryRoad::boot_ini)
      << "XP's boot entry goes into boot.ini";
}

TEST(WindowsXp, BootFilesWithoutTheBootManagersLoader) {
  if (!prefix_imitates_windows_xp()) GTEST_SKIP() << "the prefix does not imitate Windows XP";
  PayloadStandIns payload;
  Win32Machine m(&payload, nullptr);
  // The road comes from the same version facts the first test checks, so on XP this writes the
  // boot.ini set of files to the root of C:.
  ASSERT_TRUE(reinstall::write_boot_files(m.app, sysinfo::boot_entry_road(m.windows_version, m.registry)));
  for (const char* name : {"C:\\rdos.ima", "C:\\grldr", "C:\\menu.lst"}) EXPECT_TRUE(m.files.file_exists(name)) << name;
  EXPECT_FALSE(m.files.file_exists("C:\\grldr.mbr")) << "XP's loader needs no grldr.mbr";
  // Removes what the test wrote, so the next run finds C: as it was before.
  for (const char* name : {"C:\\rdos.ima", "C:\\grldr", "C:\\menu.lst"}) m.files.delete_file(name);
}

}  // namespace
}  // namespace korvane::win32
