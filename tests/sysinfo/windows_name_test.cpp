/*
 * Drives windows_name through a table of WindowsFacts records shaped like real releases and checks
 * the exact name each option set yields, stray blanks and empty results included. windows() builds
 * a record whose reported version stops at 6.2.9200 while the true one is kept, and with() copies
 * a record and alters one field. In the table test a registry callback logs each lookup and
 * answers empty. Two more tests go through os_full_name with fake version and registry objects to
 * check the registry fallback and the true-version out parameters.
 */
#include "sysinfo/windows_name.h"

#include <gtest/gtest.h>

#include "fakes/fake_machine.h"
#include "sysinfo/os_codes.h"

namespace korvane::sysinfo {
namespace {

using platform::WindowsFacts;

constexpr std::uint8_t kWorkstation = 1;
constexpr std::uint8_t kServer = 3;

// What a 32-bit program is told on a real Windows: the reported version stops
// at 6.2, the true one does not; the true build carries flag bits.
WindowsFacts windows(std::uint32_t major, std::uint32_t minor, std::uint32_t build, std::uint8_t product_type) {
  WindowsFacts facts;
  facts.true_major = major;
  facts.true_minor = minor;
  facts.true_build = 0xF0000000u | build;
  // Above 6.2 the reported fields become 6.2.9200. For example, windows(10, 0, 19045) reports
  // 6.2.9200 and keeps 10.0 as true, with true_build 0xF0000000 | 19045.
  const bool shimmed = major > 6 || (major == 6 && minor > 2);
  facts.major = shimmed ? 6 : major;
  facts.minor = shimmed ? 2 : minor;
  // The table's last case names build 40000 as -25536, that is 40000 - 65536, a signed 16-bit
  // value.
  facts.build = shimmed ? 9200 : build;
  facts.product_type = product_type;
  return facts;
}

// Takes the record by value, so each case changes its own copy and the record from windows() is
// left as it is.
WindowsFacts with(WindowsFacts facts, auto change) {
  change(facts);
  return facts;
}

// Three shared option sets: no extras, edition only, and all four extras.
const OsNameOptions kBase{};
const OsNameOptions kEdition{.with_edition = true};
const OsNameOptions kAll{.with_edition = true, .with_arch = true, .with_service_pack = true, .with_build = true};

struct NameCase {
  const char* what;
  WindowsFacts facts;
  OsNameOptions options;
  std::string expected;
};

// Runs NamesTheVersion once per NameCase in the RealWindows list.
class WindowsNameTable : public testing::TestWithParam<NameCase> {};

TEST_P(WindowsNameTable, NamesTheVersion) {
  const NameCase& c = GetParam();
  std::vector<std::string> registry_reads;
  // Stands in for the registry: each requested value name is logged and answered with an empty
  // string, so only the facts record can supply text.
  const std::string name = windows_name(c.facts, c.options, [&](const std::string& value) {
    registry_reads.push_back(value);
    return std::string();
  });
  EXPECT_EQ(name, c.expected) << c.what;
  // When neither service pack nor build is asked for, naming must not touch the registry.
  if (!c.options.with_service_pack && !c.options.with_build) {
    EXPECT_TRUE(registry_reads.empty()) << c.what;
  }
}

// Marks a 32-bit process on 64-bit Windows; with the arch option the name then ends in x64.
const auto wow64 = [](WindowsFacts& f) { f.bitness.wow64 = true; };

INSTANTIATE_TEST_SUITE_P(
    RealWindows, WindowsNameTable,
    testing::Values(
        NameCase{"2000 Professional", windows(5, 0, 2195, kWorkstation), kEdition, "Windows 2000 Professional"},
        NameCase{"2000 Server", windows(5, 0, 2195, kServer), kEdition, "Windows 2000 Server"},
        NameCase{"2000 Advanced Server", with(windows(5, 0, 2195, kServer), [](auto& f) { f.suite_mask = 0x0002; }),
                 kEdition, "Windows 2000 Advanced Server"},
        NameCase{"2000 Datacenter: datacenter wins over enterprise",
                 with(windows(5, 0, 2195, kServer), [](auto& f) { f.suite_mask = 0x0082; }), kEdition,
                 "Windows 2000 Datacenter Server"},
        NameCase{"2000 base", windows(5, 0, 2195, kServer), kBase, "Windows 2000"},
        NameCase{"XP Home", with(windows(5, 1, 2600, kWorkstation), [](auto& f) { f.suite_mask = 0x0200; }),
                 kEdition, "Windows XP Home Edition"},
        NameCase{"XP Professional SP3, every option",
                 with(windows(5, 1, 2600, kWorkstation), [](auto& f) { f.service_pack = "Service Pack 3"; }), kAll,
                 "Windows XP Professional x86 (Service Pack 3,Build:2600)"},
        NameCase{"XP Professional x64 is named by its edition only",
                 with(windows(5, 2, 3790, kWorkstation), [](auto& f) { f.processor_architecture = 9; }), kBase, ""},
        NameCase{"XP Professional x64 edition",
                 with(windows(5, 2, 3790, kWorkstation), [](auto& f) { f.processor_architecture = 9; }), kEdition,
                 " Windows XP Professional x64 Edition"},
        NameCase{"XP x64 as seen by a 32-bit process (architecture x86)",
                 with(windows(5, 2, 3790, kWorkstation), wow64), kEdition, " Windows Server 2003, "},
        NameCase{"Server 2003", windows(5, 2, 3790, kServer), kBase, ""},
        NameCase{"Server 2003 edition", windows(5, 2, 3790, kServer), kEdition, " Windows Server 2003, "},
        NameCase{"Server 2003 R2", with(windows(5, 2, 3790, kServer), [](auto& f) { f.server_r2 = true; }), kBase,
                 "Windows Server 2003 R2, "},
        NameCase{"Server 2003 R2 has no edition",
                 with(windows(5, 2, 3790, kServer), [](auto& f) { f.server_r2 = true; }), kEdition,
                 "Windows Server 2003 R2,  "},
        NameCase{"Storage Server 2003", with(windows(5, 2, 3790, kServer), [](auto& f) { f.suite_mask = 0x2000; }),
                 kEdition, " Windows Storage Server 2003"},
        NameCase{"Home Server", with(windows(5, 2, 3790, kServer), [](auto& f) { f.suite_mask = 0x8000; }),
                 kEdition, " Windows Home Server"},
        NameCase{"Vista Business", with(windows(6, 0, 6002, kWorkstation), [](auto& f) { f.product_info = 6; }),
                 kEdition, "Windows Vista Business Edition"},
        NameCase{"Server 2008", windows(6, 0, 6001, kServer), kBase, "Windows Server 2008 "},
        NameCase{"Server 2008 Datacenter core",
                 with(windows(6, 0, 6001, kServer), [](auto& f) { f.product_info = 12; }), kEdition,
                 "Windows Server 2008  Datacenter Edition (core installation)"},
        NameCase{"7 Ultimate SP1 on 64-bit Windows, every option",
                 with(windows(6, 1, 7601, kWorkstation),
                      [](auto& f) {
                        f.product_info = 1;
                        f.service_pack = "Service Pack 1";
                        // wow64 alone gives x64 here, as process_is_64_bit does in the Windows 10
                        // Pro case.
                        f.bitness.wow64 = true;
                      }),
                 kAll, "Windows 7 Ultimate Edition x64 (Service Pack 1,Build:7601)"},
        NameCase{"7 SP1, build only",
                 with(windows(6, 1, 7601, kWorkstation), [](auto& f) { f.service_pack = "Service Pack 1"; }),
                 OsNameOptions{.with_build = true}, "Windows 7 (Build:7601)"},
        NameCase{"Server 2008 R2", windows(6, 1, 7601, kServer), kBase, "Windows Server 2008 R2 "},
        NameCase{"8", windows(6, 2, 9200, kWorkstation), kBase, "Windows 8"},
        NameCase{"Server 2012", windows(6, 2, 9200, kServer), kBase, "Windows Server 2012"},
        NameCase{"8.1 by its true version", windows(6, 3, 9600, kWorkstation), kBase, "Windows 8.1"},
        NameCase{"Server 2012 R2 Standard core",
                 with(windows(6, 3, 9600, kServer), [](auto& f) { f.product_info = 13; }), kEdition,
                 "Windows Server 2012 R2 Standard Edition (core installation)"},
        NameCase{"10 by its true version", windows(10, 0, 19045, kWorkstation), kBase, "Windows 10"},
        NameCase{"10 Home: its type has no name, two blanks before x64",
                 with(windows(10, 0, 19045, kWorkstation),
                      [](auto& f) {
                        // This product type has no name, so the edition is empty and leaves the
                        // two blanks before x64.
                        f.product_info = 101;
                        f.bitness.wow64 = true;
                      }),
                 OsNameOptions{.with_edition = true, .with_arch = true}, "Windows 10  x64"},
        NameCase{"10 Pro, 64-bit build on 64-bit Windows, every option",
                 with(windows(10, 0, 19045, kWorkstation),
                      [](auto& f) {
                        f.product_info = 48;
                        // A 64-bit process also gives x64 without wow64.
                        f.bitness.process_is_64_bit = true;
                      }),
                 kAll, "Windows 10 Professional x64 (Build:19045)"},
        NameCase{"Server 2016 and later", windows(10, 0, 14393, kServer), kBase, "Windows Server Technical Preview "},
        NameCase{"32-bit Windows", windows(6, 1, 7601, kWorkstation), OsNameOptions{.with_arch = true},
                 "Windows 7 x86"},
        NameCase{"98", windows(4, 10, 2222, kWorkstation), kBase, "Windows 98"},
        NameCase{"Me has no name", windows(4, 90, 3000, kWorkstation), kAll, "  x86 (Build:3000)"},
        NameCase{"NT 4.0 has no name", windows(4, 0, 1381, kWorkstation), kBase, ""},
        NameCase{"an unknown 6.4", windows(6, 4, 9800, kWorkstation), kBase, ""},
        NameCase{"an unknown 10.1", windows(10, 1, 30000, kWorkstation), kBase, ""},
        NameCase{"the kept build is a signed 16-bit number", windows(10, 0, 40000, kWorkstation),
                 OsNameOptions{.with_build = true}, "Windows 10 (Build:-25536)"}));

TEST(WindowsName, ServicePackAndBuildFallBackToTheRegistry) {
  fakes::FakeMachine m;
  // The key that both fallbacks read from.
  const std::string key = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  m.windows_version.facts = windows(5, 1, 0, kWorkstation);  // no build, no service pack in the record
  m.registry.set(key, "CSDVersion", "Service Pack 2");
  m.registry.set(key, "CurrentBuild", "2600");
  // With neither field in the record, the service pack and build come from CSDVersion and
  // CurrentBuild, read in that order.
  EXPECT_EQ(os_full_name(m.windows_version, m.registry, {.with_service_pack = true, .with_build = true}),
            "Windows XP (Service Pack 2,Build:2600)");
  EXPECT_EQ(m.registry.reads, (std::vector<std::string>{"CSDVersion", "CurrentBuild"}));

  m.registry.set(key, "CSDVersion", "SP");
  EXPECT_EQ(os_full_name(m.windows_version, m.registry, {.with_service_pack = true}), "Windows XP")
      << "two bytes are no service pack, and no parentheses stand empty";
  // With the key's values gone, the name stays the bare "Windows XP".
  m.registry.local_machine.clear();
  EXPECT_EQ(os_full_name(m.windows_version, m.registry, {.with_service_pack = true}), "Windows XP");

  // A service pack in the record is used as it is; the build is not asked for here, so nothing is
  // read.
  m.windows_version.facts->service_pack = "Service Pack 3";
  m.registry.reads.clear();
  EXPECT_EQ(os_full_name(m.windows_version, m.registry, {.with_service_pack = true}), "Windows XP (Service Pack 3)");
  EXPECT_TRUE(m.registry.reads.empty()) << "the record's own service pack needs no registry";
}

TEST(WindowsName, TrueVersionReachesTheCallerAndAFailedQueryGivesNothing) {
  fakes::FakeMachine m;
  m.windows_version.facts = windows(6, 3, 9600, kWorkstation);
  // -5 marks out parameters the call has not written.
  std::int32_t major = -5, minor = -5;
  // The true 6.3 reaches the caller, although the record from windows() reports 6.2.
  EXPECT_EQ(os_full_name(m.windows_version, m.registry, {}, &major, &minor), "Windows 8.1");
  EXPECT_EQ(major, 6);
  EXPECT_EQ(minor, 3);

  // A record reset to empty stands for a failed version query. The name is empty even with every
  // option, both outputs keep -5, and the name code is -1.
  m.windows_version.facts.reset();
  major = minor = -5;
  EXPECT_EQ(os_full_name(m.windows_version, m.registry, kAll, &major, &minor), "");
  EXPECT_EQ(major, -5) << "left untouched";
  EXPECT_EQ(minor, -5);
  EXPECT_EQ(os_code_from_name(m.windows_version, m.registry), -1);
}

}  // namespace
}  // namespace korvane::sysinfo
