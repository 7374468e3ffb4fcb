/*
 * Tests three lookups. One gives a name code, only for an exact whole name. One gives an NT
 * version code from the packed reported version. One chooses the boot-entry road from the name
 * code, the true major version and the NT code. The 8.1 test joins the first two and shows that
 * the name follows the true version while the NT code follows the reported one.
 */
#include "sysinfo/os_codes.h"

#include <gtest/gtest.h>

#include "fakes/fake_machine.h"

namespace korvane::sysinfo {
namespace {

TEST(OsCode, WholeNameEqualityOnly) {
  const struct {
    const char* name;
    OsCode code;
  } cases[] = {
      {"win98", 1}, {"Windows 2000", 2}, {"Windows XP", 3}, {"Windows 2003", 4}, {"Windows 2008", 5},
      {"Windows 98", 6}, {"Windows 7", 7}, {"Windows 8", 8}, {"Windows 8.1", 9}, {"Windows 10", 10},
      // Names the naming routine really gives that have no row.
      {"Windows Vista", -1}, {"Windows Server 2008 ", -1}, {"Windows Server 2008 R2 ", -1},
      {"Windows Server 2012", -1}, {"Windows Server 2012 R2", -1}, {"Windows Server 2003 R2, ", -1},
      {"Windows Server Technical Preview ", -1}, {"", -1},
      // Near misses.
      {"windows 7", -1}, {"Windows 7 ", -1}, {"Windows 10 Professional", -1},
  };
  // Case and trailing blanks count, so "windows 7" and "Windows 7 " both give -1.
  for (const auto& c : cases) EXPECT_EQ(os_code_for_name(c.name), c.code) << '"' << c.name << '"';
}

// Packs a version the way the reported value carries it: build in the high 16 bits, minor in bits
// 8 to 15, major in the low byte. For example, (6, 1, 7601) gives 7601 << 16 | 1 << 8 | 6.
std::uint32_t get_version(std::uint32_t major, std::uint32_t minor, std::uint32_t build = 0) {
  return (build << 16) | (minor << 8) | major;
}

TEST(NtVersionCode, ByTheReportedVersion) {
  const struct {
    const char* what;
    std::uint32_t reported;
    NtVersionCode code;
  } cases[] = {
      {"2000", get_version(5, 0, 2195), 1},
      {"XP", get_version(5, 1, 2600), 2},
      {"Server 2003 and XP x64", get_version(5, 2, 3790), 3},
      {"Vista and Server 2008", get_version(6, 0, 6002), 4},
      {"7 and Server 2008 R2", get_version(6, 1, 7601), 5},
      {"8, and 8.1 and 10 as reported to us", get_version(6, 2, 9200), 6},
      {"98 (4.10 reads as 5.0)", 0xC0000000u | get_version(4, 10, 2222), 1},
      {"Me (4.90)", get_version(4, 90, 3000), -1},
      {"NT 4.0", get_version(4, 0, 1381), -1},
      {"8.1 with a manifest that admits it", get_version(6, 3, 9600), -1},
      {"10 with a manifest that admits it", get_version(10, 0, 19045), -1},
  };
  // Apart from the flagged 98 row, only reported versions 5.0 to 6.2 have codes, 1 to 6. Versions
  // 6.3 and 10.0, seen only with a manifest, give -1, as do 4.0 and 4.90.
  for (const auto& c : cases) EXPECT_EQ(nt_version_code_for(c.reported), c.code) << c.what;
}

TEST(OsCodes, EightPointOneIsNamedByItsTrueVersionButCodedByItsReportedOne) {
  fakes::FakeMachine m;
  m.windows_version.facts->true_major = 6;
  m.windows_version.facts->true_minor = 3;
  m.windows_version.reported = get_version(6, 2, 9200);
  // Name code 9 follows the true 6.3, while NT code 6 follows the reported 6.2.
  EXPECT_EQ(os_code_from_name(m.windows_version, m.registry), 9);
  EXPECT_EQ(nt_version_code(m.windows_version), 6);
}

// The boot manager of Vista and later reads no boot.ini. The true version
// decides, so that a compatibility mode reporting XP changes nothing.
TEST(OsCodes, TheBootEntryRoadByTheTrueVersion) {
  constexpr auto bcdedit = BootEntryRoad::bcdedit, boot_ini = BootEntryRoad::boot_ini;
  const struct {
    const char* what;
    OsCode code;
    std::int32_t true_major;
    NtVersionCode nt;
    BootEntryRoad road;
  } cases[] = {
      {"2000", 2, 5, 1, boot_ini},
      {"XP", 3, 5, 2, boot_ini},
      {"Server 2003 and XP x64 (no name code)", -1, 5, 3, boot_ini},
      {"Vista and Server 2008 (no name code)", -1, 6, 4, bcdedit},
      {"Server 2008 R2", -1, 6, 5, bcdedit},
      {"Server 2012 and 2012 R2", -1, 6, 6, bcdedit},
      {"7", 7, 6, 5, bcdedit},
      {"8.1", 9, 6, 6, bcdedit},
      {"10 with a manifest that admits it", 10, 10, -1, bcdedit},
      {"Vista in XP's compatibility mode", -1, 6, 2, bcdedit},
      {"Server 2012 R2 in XP's compatibility mode", -1, 6, 2, bcdedit},
      {"10 in XP's compatibility mode", 10, 10, 2, bcdedit},
      {"98", 6, 4, 1, boot_ini},
      {"no true version, reported Vista", -1, 0, 4, bcdedit},
      {"no true version, reported XP", -1, 0, 2, boot_ini},
      {"an unnamed, unknown version", -1, 0, -1, boot_ini},
  };
  // As the table reads, a true major of 6 or more gives bcdedit whatever the codes, and 4 or 5
  // gives boot.ini. With a true major of 0 the NT code decides: 4 gives bcdedit, and 2 or -1 gives
  // boot.ini.
  for (const auto& c : cases) EXPECT_EQ(boot_entry_road_for(c.code, c.true_major, c.nt), c.road) << c.what;
}

}  // namespace
}  // namespace korvane::sysinfo
