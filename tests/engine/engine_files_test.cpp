/*
 * Checks that id_dat_bytes gives the fixed partner text and that extract_engine_files writes the
 * carried library and id.dat under C:\wkt on each start, in engine_file_list order, skipping only
 * what it cannot produce and throwing nothing when a write refuses.
 */
#include "engine/engine_files.h"

#include <gtest/gtest.h>

#include "fakes/fake_machine.h"

namespace korvane::engine {
namespace {

TEST(EngineFiles, IdDatIsFortyBytesWithSpacesOnlyInTheThirdLine) {
  const std::string bytes = id_dat_bytes("41572698");
  EXPECT_EQ(bytes, "[partner]\r\nid=41572698\r\nver = 3.2.1.40\r\n");
  // Three CRLF-ended lines of 11, 13 and 16 bytes make the 40.
  EXPECT_EQ(bytes.size(), 40u);
}

TEST(EngineFiles, EveryStartWritesBothFoldersAndEveryFileInListOrder) {
  fakes::FakeFileSystem files;
  fakes::FakeResources resources;
  resources.files["xldl.dll"] = "MZ library";
  for (int start = 0; start < 2; ++start) {  // the second start finds everything in place
    // written records only successful file writes, never folders, so clearing it shows the second
    // start rewrites both files instead of skipping them.
    files.written.clear();
    extract_engine_files(files, resources, "41572698");
    // A write needs its parent folder already present, so C:\wkt and its download folder must
    // exist before these land.
    EXPECT_EQ(files.written, (std::vector<std::string>{"C:\\wkt\\xldl.dll", "C:\\wkt\\download\\id.dat"}));
  }
  EXPECT_EQ(files.bytes_of("C:\\wkt\\xldl.dll"), "MZ library");
  EXPECT_EQ(files.bytes_of("C:\\wkt\\download\\id.dat"), id_dat_bytes("41572698"));
  ASSERT_EQ(engine_file_list().size(), 2u);
  EXPECT_EQ(engine_file_list()[0].path, "C:\\wkt\\xldl.dll");
  EXPECT_EQ(engine_file_list()[1].path, "C:\\wkt\\download\\id.dat");
}

TEST(EngineFiles, AFailedFileDoesNotStopTheNextAndAMissingLibraryIsNotFaked) {
  fakes::FakeFileSystem files;
  fakes::FakeResources resources;  // carries no library
  extract_engine_files(files, resources, "41572698");
  EXPECT_FALSE(files.file_exists("C:\\wkt\\xldl.dll"));
  EXPECT_EQ(files.bytes_of("C:\\wkt\\download\\id.dat"), id_dat_bytes("41572698"));

  fakes::FakeFileSystem read_only;
  read_only.read_only_drives.insert('C');
  resources.files["xldl.dll"] = "MZ";
  // A read-only C: makes every write refuse before it is recorded.
  extract_engine_files(read_only, resources, "41572698");  // nothing to see, nothing thrown
  EXPECT_TRUE(read_only.written.empty());
}

}  // namespace
}  // namespace korvane::engine
