/*
 * Checks the ghost.exe command lines built from the app state, the drive-to-disk lookup behind
 * them, and the one-line batch file that carries a line to disk. The fixture maps drive letters to
 * a device index and a partition number. The builders turn these into disk:partition pairs, with
 * the disk one past the device. The DosLine cases bound a line to 127 GBK bytes, and the fake
 * codec's without_gbk switch shows which lines still convert when code page 936 is absent.
 */
#include "reinstall/ghost_lines.h"

#include <gtest/gtest.h>

#include "reinstall/ghost_line_refusals.h"
#include "reinstall_machine.h"

namespace korvane::reinstall {
namespace {

// System partition 1 of disk 1 (device 0), working root D:\tesmo on partition 5.
class GhostLines : public testing::Test {
 protected:
  // Every test starts from C: on device 0 partition 1 and D: on device 0 partition 5, so the
  // default lines read dst=1:1 and src=1:5.
  GhostLines() {
    m.volumes.set_drive('C', 0, 1);
    m.volumes.set_drive('D', 0, 5);
    m.app.state.working_root = "D:\\tesmo";
    m.app.state.chosen_section = "win7";
  }
  ReinstallMachine m;
};

// The catalogue restore takes its image name from chosen_section (win7.gho), while the dump and
// the file restore use wkt.gho; each path keeps only what follows the drive letter and colon, put
// after the disk:partition pair.
TEST_F(GhostLines, WorkedForms) {
  EXPECT_EQ(ghost_restore_line(m.app), "ghost.exe -clone,mode=pload,src=1:5\\tesmo\\win7.gho:1,dst=1:1 -fx -sure -rb");
  EXPECT_EQ(ghost_dump_line(m.app), "ghost.exe -nousb -clone,mode=pdump,src=1:1,dst=1:5\\tesmo\\wkt.gho -sure -fro -rb -z");
  EXPECT_EQ(ghost_file_restore_line(m.app, system_backup_image(m.app)),
            "ghost.exe -clone,mode=pload,src=1:5\\tesmo\\wkt.gho:1,dst=1:1 -fx -sure -rb");
}

TEST_F(GhostLines, WorkingRootOnTheSecondDisk) {
  // Device 1 partition 2 gives 2:2, on the source side of the restore and on the target side of
  // the dump.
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
  // Q: was never set and C: is erased, so each lookup yields -1, as does an empty path; the
  // catalogue restore still writes disk 1 before the missing partition, giving dst=1:-1.
  EXPECT_EQ(drive_disk_number(m.volumes, "Q:\\"), -1);
  EXPECT_EQ(drive_partition_number(m.volumes, "Q:\\"), -1);
  EXPECT_EQ(drive_disk_number(m.volumes, ""), -1);
  EXPECT_EQ(ghost_restore_line(m.app), "ghost.exe -clone,mode=pload,src=-1:-1\\tesmo\\win7.gho:1,dst=1:-1 -fx -sure -rb");
  EXPECT_EQ(ghost_dump_line(m.app), "ghost.exe -nousb -clone,mode=pdump,src=-1:-1,dst=-1:-1\\tesmo\\wkt.gho -sure -fro -rb -z");
}

// Ghost's numbers are 32-bit; Windows' are unsigned.
TEST_F(GhostLines, NumbersPast32BitsAreNoNumbers) {
  const struct {
    std::uint32_t device, partition;
    std::int32_t disk_number, partition_number;
  } cases[] = {
      {0x7FFFFFFE, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
      {0x7FFFFFFF, 0x80000000, -1, -1},
      {0xFFFFFFFF, 0xFFFFFFFF, -1, -1},
  };
  // Each row overwrites Q:. Device 0x7FFFFFFE becomes disk 0x7FFFFFFF, the largest int32. One
  // device more, or any partition past that, cannot be written and reads -1.
  for (const auto& c : cases) {
    m.volumes.set_drive('Q', c.device, c.partition);
    EXPECT_EQ(drive_disk_number(m.volumes, "Q:\\"), c.disk_number) << c.device;
    EXPECT_EQ(drive_partition_number(m.volumes, "Q:\\"), c.partition_number) << c.partition;
  }
  m.app.state.working_root = "Q:\\tesmo";
  // The last row leaves Q: at device and partition 0xFFFFFFFF, so a working root there is not
  // addressable.
  EXPECT_FALSE(is_addressable_partition(m.volumes, "Q:\\tesmo")) << "refused before any line is written";
}

TEST_F(GhostLines, DriveNumbersTakeTheFirstLetterOfAnyCase) {
  // Only the first character counts, whatever its case, so a full file path and a bare letter give
  // the same answer.
  EXPECT_EQ(drive_disk_number(m.volumes, "d:\\tesmo\\x.gho"), 1);
  EXPECT_EQ(drive_partition_number(m.volumes, "D"), 5);
}

TEST_F(GhostLines, BatchHoldsOneLineOfGbkBytesWithoutLineEnd) {
  const std::string first = ghost_dump_line(m.app);
  // The batch holds the line exactly, with no CR LF appended.
  ASSERT_TRUE(write_ghost_batch(m.app, first));
  EXPECT_EQ(m.files.bytes_of("C:\\ghostwj.bat"), first);

  // A second write replaces the file rather than appending; the folder and file names reach disk
  // as GBK bytes, and the space in the folder name is left unquoted.
  const std::string second = ghost_file_restore_line(m.app, "D:\\备份 1\\系统.gho");
  ASSERT_TRUE(write_ghost_batch(m.app, second));
  EXPECT_EQ(m.files.bytes_of("C:\\ghostwj.bat"),
            "ghost.exe -clone,mode=pload,src=1:5\\\xB1\xB8\xB7\xDD 1\\\xCF\xB5\xCD\xB3.gho:1,dst=1:1 -fx -sure -rb")
      << "unquoted, in GBK, only the second line";
}

TEST_F(GhostLines, ALineGbkCannotCarryLeavesNoEarlierLineBehind) {
  ASSERT_TRUE(write_ghost_batch(m.app, ghost_dump_line(m.app)));
  // When the second line cannot be converted, the call fails and also removes the file the first
  // call wrote.
  EXPECT_FALSE(write_ghost_batch(m.app, ghost_file_restore_line(m.app, "D:\\images\\😀.gho")));
  EXPECT_FALSE(m.files.file_exists("C:\\ghostwj.bat"));
}

// COMMAND.COM reads 127 bytes of a batch line, counted in GBK, the line's
// form on disk. Plain ASCII needs no code page 936; anything else does.
TEST(DosLine, UpTo127GbkBytesAndTheConversionsOwnRefusal) {
  // 63 of them take 126 GBK bytes, so one more ASCII letter reaches exactly 127, while the UTF-8
  // form is already 190.
  std::string han;  // 系, three bytes in UTF-8 and two in GBK
  for (int i = 0; i < 63; ++i) han += "系";
  const std::string too_long = "TOO LONG";
  const std::string no_gbk = "无法把文字转换为GBK编码，本次操作已取消！";
  const struct {
    const char* what;
    std::string line;
    bool without_gbk;
    std::string refusal;
  } cases[] = {
      {"127 ASCII bytes", std::string(127, 'a'), false, ""},
      {"128 ASCII bytes", std::string(128, 'a'), false, too_long},
      {"127 GBK bytes, 190 in UTF-8", "a" + han, false, ""},
      {"128 GBK bytes", "ab" + han, false, too_long},
      {"ASCII without code page 936", std::string(127, 'a'), true, ""},
      {"too long ASCII without code page 936", std::string(128, 'a'), true, too_long},
      {"Chinese without code page 936", "a" + han, true, no_gbk},
      {"a character GBK lacks", "ghost.exe \\😀.gho", false, no_gbk},
  };
  // A fresh codec for each row keeps one row's without_gbk out of the next; too_long is handed in
  // and returned as the length refusal, while the conversion refusal comes from dos_line_refusal
  // itself.
  for (const auto& c : cases) {
    fakes::IconvTextCodec codec;
    codec.without_gbk = c.without_gbk;
    EXPECT_EQ(dos_line_refusal(codec, c.line, too_long), c.refusal) << c.what;
  }
}

TEST(DosLine, AsciiConvertsBothWaysWithoutCodePage936) {
  fakes::IconvTextCodec codec;
  codec.without_gbk = true;
  std::string out = "stale";
  EXPECT_TRUE(codec.utf8_to_gbk("ghost.exe -sure\\x.gho", out));
  EXPECT_EQ(out, "ghost.exe -sure\\x.gho");
  EXPECT_TRUE(codec.gbk_to_utf8("[win7]\r\n", out));
  EXPECT_EQ(out, "[win7]\r\n");
  // Without code page 936, ASCII still passes unchanged both ways, but Chinese text fails and the
  // output is emptied rather than keeping its old value.
  EXPECT_FALSE(codec.utf8_to_gbk("系统", out));
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace korvane::reinstall
