/*
 * Tests choose_working_root, which picks a "tesmo" folder on a drive other than C: and the system
 * drive. A "tesmo" that already exists wins, even on Z: and even when it is a file. If none
 * exists, the first drive from D: on with at least 5 GiB free is chosen, and the folder and its
 * "备份资料" subfolder are created there. If no drive qualifies, the path falls back to the first
 * allowed drive and nothing is created. Drives whose free space cannot be read are skipped.
 */
#include "app/working_root.h"

#include <gtest/gtest.h>

#include "fakes/fake_machine.h"

namespace korvane::app {
namespace {

using fakes::FakeDrives;
using fakes::FakeFileSystem;

// `existing` holds the paths present beforehand, `created` lists the directories expected to be
// made, in order, and `system_drive` is the Windows drive root passed in.
struct WorkingRootCase {
  const char* name;
  std::vector<std::string> existing;
  std::vector<std::pair<char, double>> free_gib;
  std::string expected;
  std::vector<std::string> created;
  std::string system_drive = "C:\\";
};

// Makes gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const WorkingRootCase& c, std::ostream* os) { *os << c.name; }

class WorkingRootTest : public testing::TestWithParam<WorkingRootCase> {};

TEST_P(WorkingRootTest, ChoosesAndCreates) {
  const WorkingRootCase& c = GetParam();
  FakeFileSystem files;
  FakeDrives drives;
  for (const auto& path : c.existing) files.add(path);
  // Drives not given a free size here cannot be queried, so they are skipped.
  for (const auto& [letter, gib] : c.free_gib) drives.set_free_gib(letter, gib);

  EXPECT_EQ(choose_working_root(files, drives, c.system_drive), c.expected);
  // An exact list, so creating anything on a fallback or an existing root, or in a different
  // order, fails.
  EXPECT_EQ(files.created, c.created);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, WorkingRootTest,
    testing::Values(
        WorkingRootCase{"ExistingFolderBeatsFreeSpace", {"F:\\tesmo"}, {{'E', 100}, {'F', 1}}, "F:\\tesmo", {}},
        WorkingRootCase{"ExistingFileCountsToo", {"E:\\tesmo"}, {{'D', 50}}, "E:\\tesmo", {}},
        WorkingRootCase{"ExistingOnZBeatsFreeSpaceOnD", {"Z:\\tesmo"}, {{'D', 500}}, "Z:\\tesmo", {}},
        WorkingRootCase{"FirstDriveWithFiveGiB", {}, {{'D', 4}, {'E', 5}}, "E:\\tesmo",
                        {"E:\\tesmo", "E:\\tesmo\\备份资料"}},
        WorkingRootCase{"JustUnderFiveGiBDoesNotQualify", {}, {{'D', 4.999}}, "D:\\tesmo", {}},
        WorkingRootCase{"HugeDriveQualifies", {}, {{'G', 3.0 * 1024 * 1024}}, "G:\\tesmo",
                        {"G:\\tesmo", "G:\\tesmo\\备份资料"}},
        WorkingRootCase{"UnqueryableDrivesAreSkipped", {}, {{'F', 20}}, "F:\\tesmo",
                        {"F:\\tesmo", "F:\\tesmo\\备份资料"}},
        WorkingRootCase{"NothingQualifiesFallsBackUncreated", {}, {{'D', 1}, {'E', 2}}, "D:\\tesmo", {}},
        WorkingRootCase{"DriveCIsNeverConsidered", {"C:\\tesmo"}, {{'C', 900}}, "D:\\tesmo", {}},
        // Windows on another drive: that drive is passed over in every step, C: still is.
        WorkingRootCase{"ExistingTesmoOnTheSystemDriveIsPassedOver", {"D:\\tesmo", "F:\\tesmo"}, {}, "F:\\tesmo", {},
                        "D:\\"},
        WorkingRootCase{"FreeSpaceOnTheSystemDriveIsPassedOver", {"C:\\tesmo"}, {{'C', 90}, {'E', 90}, {'F', 90}},
                        "F:\\tesmo", {"F:\\tesmo", "F:\\tesmo\\备份资料"}, "e:\\"},
        WorkingRootCase{"FallbackSkipsASystemDriveD", {}, {{'D', 900}, {'E', 1}}, "E:\\tesmo", {}, "D:\\"},
        WorkingRootCase{"UnknownSystemDriveSkipsOnlyC", {}, {{'C', 90}, {'D', 90}}, "D:\\tesmo",
                        {"D:\\tesmo", "D:\\tesmo\\备份资料"}, ":\\"}),
    [](const testing::TestParamInfo<WorkingRootCase>& p) { return std::string(p.param.name); });

// The read-only D: still qualifies on free space and is returned. Creating the folder leaves
// nothing there, and no other drive is tried.
TEST(WorkingRoot, ReadOnlyDriveIsChosenAllTheSame) {
  FakeFileSystem files;
  FakeDrives drives;
  files.read_only_drives.insert('D');
  drives.set_free_gib('D', 10);
  EXPECT_EQ(choose_working_root(files, drives, "C:\\"), "D:\\tesmo");
  EXPECT_FALSE(files.file_exists("D:\\tesmo"));
}

}  // namespace
}  // namespace korvane::app
