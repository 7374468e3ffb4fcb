#include "reinstall/ghost_lines.h"

#include <gtest/gtest.h>

#include "reinstall_machine.h"

namespace korvane::reinstall {
namespace {

// System partition 1 of disk 1 (device 0), working root D:\tesmo on partition 5.
class GhostLines : public testing::Test {
 protected:
  GhostLines() {
    m.volumes.set_drive('C', 0, 1);
    m.volumes.set_drive('D', 0, 5);
    m.app.state.working_root = "D:\\tesmo";
    m.app.state.chosen_section = "win7";
  }
  ReinstallMachine m;
};

TEST_F(GhostLines, WorkedForms) {
  EXPECT_EQ(ghost_restore_line(m.app), "ghost.exe -clone,mode=pload,src=1:5\\tesmo\\win7.gho:1,dst=1:1 -fx -sure -rb");
  EXPECT_EQ(ghost_dump_line(m.app), "ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:5\\tesmo\\wkt.gho -sure -fro -rb -z");
  EXPECT_EQ(ghost_file_restore_line(m.app, system_backup_image(m.app)),
            "ghost.exe -clone,mode=pload,src=1:5\\tesmo\\wkt.gho:1,dst=1:1 -fx -sure -rb");
}

TEST_F(GhostLines, WorkingRootOnTheSecondDisk) {
  m.volumes.set_drive('D', 1, 2);
  EXPECT_EQ(ghost_restore_line(m.app), "ghost.exe -clone,mode=pload,src=2:2\\tesmo\\win7.gho:1,dst=1:1 -fx -sure -rb");
  EXPECT_EQ(ghost_dump_line(m.app), "ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=2:2\\tesmo\\wkt.gho -sure -fro -rb -z");
}

TEST_F(GhostLines, SystemOnTheSecondDisk) {
  m.volumes.set_drive('C', 1, 3);
  // The catalogue restore always names disk 1; the file restore names the computed disk.
  EXPECT_EQ(ghost_restore_line(m.app), "ghost.exe -clone,mode=pload,src=1:5\\tesmo\\win7.gho:1,dst=1:3 -fx -sure -rb");
  EXPECT_EQ(ghost_file_restore_line(m.app, "D:\\tesmo\\wkt.gho"),
            "ghost.exe -clone,mode=pload,src=1:5\\tesmo\\wkt.gho:1,dst=2:3 -fx -sure -rb");
}

TEST_F(GhostLines, ImageAtADriveRoot) {
  m.volumes.set_drive('E', 0, 6);
  EXPECT_EQ(ghost_file_restore_line(m.app, "E:\\x.gho"), "ghost.exe -clone,mode=pload,src=1:6\\x.gho:1,dst=1:1 -fx -sure -rb");
}

TEST_F(GhostLines, DrivesThatDoNotAnswerAreWrittenAsMinusOne) {
  m.app.state.working_root = "Q:\\tesmo";
  m.volumes.devices.erase('C');
  EXPECT_EQ(drive_disk_number(m.volumes, "Q:\\"), -1);
  EXPECT_EQ(drive_partition_number(m.volumes, "Q:\\"), -1);
  EXPECT_EQ(drive_disk_number(m.volumes, ""), -1);
  EXPECT_EQ(ghost_restore_line(m.app), "ghost.exe -clone,mode=pload,src=-1:-1\\tesmo\\win7.gho:1,dst=1:-1 -fx -sure -rb");
  EXPECT_EQ(ghost_dump_line(m.app), "ghost.exe -nousb -clone,mode=pdump,src=-1:-1,dst=-1:-1\\tesmo\\wkt.gho -sure -fro -rb -z");
}

TEST_F(GhostLines, DriveNumbersTakeTheFirstLetterOfAnyCase) {
  EXPECT_EQ(drive_disk_number(m.volumes, "d:\\tesmo\\x.gho"), 1);
  EXPECT_EQ(drive_partition_number(m.volumes, "D"), 5);
}

TEST_F(GhostLines, BatchHoldsOneLineOfGbkBytesWithoutLineEnd) {
  const std::string first = ghost_dump_line(m.app);
  ASSERT_TRUE(write_ghost_batch(m.app, first));
  EXPECT_EQ(m.files.bytes_of("C:\\ghostwj.bat"), first);

  const std::string second = ghost_file_restore_line(m.app, "D:\\备份 1\\系统.gho");
  ASSERT_TRUE(write_ghost_batch(m.app, second));
  EXPECT_EQ(m.files.bytes_of("C:\\ghostwj.bat"),
            "ghost.exe -clone,mode=pload,src=1:5\\\xB1\xB8\xB7\xDD 1\\\xCF\xB5\xCD\xB3.gho:1,dst=1:1 -fx -sure -rb")
      << "unquoted, in GBK, only the second line";
}

TEST_F(GhostLines, ALineGbkCannotCarryLeavesNoEarlierLineBehind) {
  ASSERT_TRUE(write_ghost_batch(m.app, ghost_dump_line(m.app)));
  EXPECT_FALSE(write_ghost_batch(m.app, ghost_file_restore_line(m.app, "D:\\images\\😀.gho")));
  EXPECT_FALSE(m.files.file_exists("C:\\ghostwj.bat"));
}

}  // namespace
}  // namespace korvane::reinstall
