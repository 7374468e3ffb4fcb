/*
 * Checks four machine readers against fakes: the system drive root from the first letter of the
 * Windows folder, the CPU brand from the processor's brand leaves, the OS bitness from two flags,
 * and a volume's file-system name.
 */
#include "sysinfo/machine_facts.h"

#include <gtest/gtest.h>

#include "fakes/fake_machine.h"

namespace korvane::sysinfo {
namespace {

TEST(SystemDriveRoot, FirstLetterOfTheWindowsFolder) {
  fakes::FakeShell shell;
  shell.folders[platform::SpecialFolder::windows] = "D:\\Windows\\";
  EXPECT_EQ(system_drive_root(shell), "D:\\");
  shell.folders.erase(platform::SpecialFolder::windows);
  // With no Windows folder the letter is empty, which leaves ":\".
  EXPECT_EQ(system_drive_root(shell), ":\\");
}

TEST(CpuBrandString, KeepsLeadingBlanksAndRunsOnWhenFull) {
  fakes::FakeProcessor processor;
  processor.set_brand("       Intel(R) Core(TM) i7-2600 CPU @ 3.40GHz");
  EXPECT_EQ(cpu_brand_string(processor), "       Intel(R) Core(TM) i7-2600 CPU @ 3.40GHz");

  const std::string full = "AMD Ryzen 7 5800X 8-Core Processor              ";
  ASSERT_EQ(full.size(), 48u);
  processor.set_brand(full);
  // 48 bytes with no NUL run on into 52 blanks, 100 bytes in all.
  EXPECT_EQ(cpu_brand_string(processor), full + std::string(52, ' ')) << "no NUL inside the 48 bytes";

  processor.leaves.clear();
  EXPECT_EQ(cpu_brand_string(processor), "") << "a processor without the brand leaves";
}

TEST(OsBitness, SixtyFourOnA64BitWindowsWhicheverBuildAsks) {
  fakes::FakeWindowsVersion windows;
  windows.facts->bitness = {.wow64 = true, .process_is_64_bit = false};
  // Either flag alone gives 64; neither gives 32.
  EXPECT_EQ(os_bitness(windows), 64);
  windows.facts->bitness = {.wow64 = false, .process_is_64_bit = true};
  EXPECT_EQ(os_bitness(windows), 64);
  windows.facts->bitness = {};
  EXPECT_EQ(os_bitness(windows), 32);
}

TEST(VolumeFileSystemName, NameOrTheUntouchedBuffer) {
  fakes::FakeVolumes volumes;
  volumes.file_systems["C:\\"] = "NTFS";
  EXPECT_EQ(volume_file_system_name(volumes, "C:\\"), "NTFS");
  // An unknown volume gives back the 255-blank buffer unchanged.
  EXPECT_EQ(volume_file_system_name(volumes, "Q:\\"), std::string(255, ' '));
}

}  // namespace
}  // namespace korvane::sysinfo
