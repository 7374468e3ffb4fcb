// Listing a folder tree and copying files into their mirror places, on the
// simulated file system.
#include <gtest/gtest.h>

#include <map>

#include "databackup/folder_copy.h"
#include "fakes/fake_machine.h"

namespace korvane::databackup {
namespace {

namespace attr = platform::file_attribute;
using Files = std::vector<std::string>;

// Collects what list_files_recursive finds under `folder` into a fresh vector. The callback it
// passes adds one to *folders only when a counter is given. The first test expects 4 calls for the
// tree Docs, A, A\B and C, so the folder the listing starts from counts too.
std::vector<std::string> list(const fakes::FakeFileSystem& fs, const std::string& folder, int* folders = nullptr) {
  std::vector<std::string> found;
  list_files_recursive(fs, folder, found, [folders] {
    if (folders) ++*folders;
  });
  return found;
}

// Breadth-first means every file of a folder comes before any file one level deeper, kept in the
// order the search returns them. Here z.txt and m.txt from Docs come first, even though A was made
// between them. Next come a.txt and c.txt from the first level, and last b.txt from A\B, the only
// second-level folder.
TEST(ListFilesRecursive, IsBreadthFirstInTheSearchsOwnOrder) {
  fakes::FakeFileSystem fs;
  // Made in this order, so the search returns them so: neither sorted nor by kind.
  fs.add("C:\\Docs");
  fs.add_file("C:\\Docs\\z.txt", "1");
  fs.add("C:\\Docs\\A");
  fs.add_file("C:\\Docs\\A\\a.txt", "2");
  fs.add("C:\\Docs\\A\\B");
  fs.add_file("C:\\Docs\\A\\B\\b.txt", "3");
  fs.add("C:\\Docs\\C");
  fs.add_file("C:\\Docs\\C\\c.txt", "4");
  fs.add_file("C:\\Docs\\m.txt", "5");
  int folders = 0;
  EXPECT_EQ(list(fs, "C:\\Docs", &folders),
            (Files{"C:\\Docs\\z.txt", "C:\\Docs\\m.txt", "C:\\Docs\\A\\a.txt", "C:\\Docs\\C\\c.txt",
                   "C:\\Docs\\A\\B\\b.txt"}));
  EXPECT_EQ(folders, 4);
}

// Neither the hidden, system or read-only bits on files, nor hidden and system bits on a folder,
// keep anything out. The root is given with a trailing backslash, and the found paths still carry
// a single separator.
TEST(ListFilesRecursive, TakesHiddenSystemAndReadOnlyAlikeAndAppends) {
  fakes::FakeFileSystem fs;
  fs.add("C:\\我的文档");
  fs.add_file("C:\\我的文档\\隐藏.txt", "h", attr::hidden);
  fs.add_file("C:\\我的文档\\只读.txt", "r", attr::read_only);
  fs.add_file("C:\\我的文档\\system.dat", "s", attr::system | attr::hidden);
  fs.add("C:\\我的文档\\系统");
  fs.set_file_attributes("C:\\我的文档\\系统", attr::directory | attr::hidden | attr::system);
  fs.add_file("C:\\我的文档\\系统\\深.txt", "d");
  // The vector starts non-empty, so the call must append after what is already there rather than
  // replace it.
  std::vector<std::string> found{"already there"};
  list_files_recursive(fs, "C:\\我的文档\\", found, [] {});
  EXPECT_EQ(found, (Files{"already there", "C:\\我的文档\\隐藏.txt", "C:\\我的文档\\只读.txt",
                          "C:\\我的文档\\system.dat", "C:\\我的文档\\系统\\深.txt"}));
}

// A folder whose search fails is skipped without error. Its siblings are still listed, and nothing
// is thrown or reported.
TEST(ListFilesRecursive, AFolderThatCannotBeSearchedAddsNothingAndStopsNothing) {
  fakes::FakeFileSystem fs;
  fs.add("C:\\D");
  fs.add("C:\\D\\locked");
  fs.add_file("C:\\D\\locked\\x.txt", "x");
  fs.add("C:\\D\\open");
  fs.add_file("C:\\D\\open\\y.txt", "y");
  // The fake file system's sets are keyed by normalised paths, so entries are added through
  // normalise to match.
  fs.unsearchable.insert(fakes::FakeFileSystem::normalise("C:\\D\\locked"));
  EXPECT_EQ(list(fs, "C:\\D"), (Files{"C:\\D\\open\\y.txt"}));
  // A root that does not exist gives an empty result rather than an error.
  EXPECT_TRUE(list(fs, "C:\\missing").empty());
  // A file given as the root is not itself reported; only files found by searching a folder are.
  EXPECT_TRUE(list(fs, "C:\\D\\open\\y.txt").empty());
}

// A file reached through a link is reported under the link's path, here `My Music\song.mp3`, not
// under the target's path. The loop link back into Documents adds nothing. The second link into
// Music inside My Music does not list song.mp3 a second time.
TEST(ListFilesRecursive, ListsAFolderReachedAgainThroughJunctionsOnce) {
  fakes::FakeFileSystem fs;
  fs.add("C:\\Users\\me\\Documents");
  fs.add_file("C:\\Users\\me\\Documents\\a.txt", "a");
  fs.add("C:\\Users\\me\\Music");
  fs.add_file("C:\\Users\\me\\Music\\song.mp3", "m");
  fs.add_link("C:\\Users\\me\\Documents\\loop", "C:\\Users\\me\\Documents");       // back into itself
  fs.add_link("C:\\Users\\me\\Documents\\My Music", "C:\\Users\\me\\Music");       // elsewhere: entered
  fs.add_link("C:\\Users\\me\\Documents\\My Music\\again", "C:\\Users\\me\\Music");  // the same folder twice
  EXPECT_EQ(list(fs, "C:\\Users\\me\\Documents\\"),
            (Files{"C:\\Users\\me\\Documents\\a.txt", "C:\\Users\\me\\Documents\\My Music\\song.mp3"}));
}

// When every folder reports the same identity `0:0`, Sub and Deep must still be entered. The loop
// link must still be left out, so loop\a.txt never appears.
TEST(ListFilesRecursive, ListsEveryPlainFolderWhereFoldersShareOneIdentity) {
  fakes::FakeFileSystem fs;
  fs.shared_folder_identity = "0:0";
  fs.add("Z:\\Docs");
  fs.add_file("Z:\\Docs\\a.txt", "a");
  fs.add("Z:\\Docs\\Sub");
  fs.add_file("Z:\\Docs\\Sub\\b.txt", "b");
  fs.add("Z:\\Docs\\Sub\\Deep");
  fs.add_file("Z:\\Docs\\Sub\\Deep\\c.txt", "c");
  fs.add_link("Z:\\Docs\\loop", "Z:\\Docs");
  EXPECT_EQ(list(fs, "Z:\\Docs"), (Files{"Z:\\Docs\\a.txt", "Z:\\Docs\\Sub\\b.txt", "Z:\\Docs\\Sub\\Deep\\c.txt"}));
}

// My Documents moved to the root of the drive that holds the working root.
TEST(ListFilesToCopy, ABackupOfAFolderThatHoldsTheWorkingRootLeavesItOut) {
  fakes::FakeFileSystem fs;
  fs.add_file("D:\\a.txt", "a");
  fs.add("D:\\Tesmo");
  fs.add_file("D:\\Tesmo\\win10.gho", "image");
  fs.add("D:\\Tesmo\\备份资料");
  fs.add_file("D:\\Tesmo\\备份资料\\old.txt", "copy");
  fs.add("D:\\照片");
  fs.add_file("D:\\照片\\b.jpg", "b");
  fs.add("D:\\tesmo2");
  fs.add_file("D:\\tesmo2\\c.txt", "c");
  Files found;
  // The working root is matched without regard to case, so `D:\Tesmo` and everything under it, the
  // tree included, is left out. `D:\tesmo2` stays because the match is on the whole folder, not a
  // text prefix. The order is the root's a.txt, then 照片, then tesmo2, as made.
  list_files_to_copy(fs, "D:\\", "D:\\tesmo\\备份资料\\我的文档\\", "D:\\tesmo", found, [] {});
  EXPECT_EQ(found, (Files{"D:\\a.txt", "D:\\照片\\b.jpg", "D:\\tesmo2\\c.txt"}));
}

TEST(ListFilesToCopy, AJunctionIntoTheWorkingRootIsNotEnteredAndPlainFoldersAlwaysAre) {
  // Both passes build the same tree. The second pass makes every folder share one identity, so
  // leaving out the junction cannot rest on identities alone.
  for (const bool shared_identity : {false, true}) {
    fakes::FakeFileSystem fs;
    if (shared_identity) fs.shared_folder_identity = "0:0";
    fs.add("C:\\Docs");
    fs.add_file("C:\\Docs\\a.txt", "a");
    fs.add("C:\\Docs\\Sub");
    fs.add_file("C:\\Docs\\Sub\\b.txt", "b");
    fs.add("E:\\tesmo");
    fs.add_file("E:\\tesmo\\win10.gho", "image");
    // The junction targets the working root on another drive. Its image file must never be listed
    // through `C:\Docs\镜像`.
    fs.add_link("C:\\Docs\\镜像", "E:\\tesmo");
    Files found;
    list_files_to_copy(fs, "C:\\Docs\\", "E:\\tesmo\\备份资料\\我的文档\\", "E:\\tesmo", found, [] {});
    // One identity for every folder must not keep the plain ones out.
    EXPECT_EQ(found, (Files{"C:\\Docs\\a.txt", "C:\\Docs\\Sub\\b.txt"})) << shared_identity;
  }
}

TEST(ListFilesToCopy, ARestoreListsEveryFileButWhatWouldLandInTheWorkingRoot) {
  fakes::FakeFileSystem fs;
  const std::string tree = "D:\\tesmo\\备份资料\\我的文档\\";
  fs.add("D:\\tesmo");
  fs.add("D:\\tesmo\\备份资料");
  fs.add("D:\\tesmo\\备份资料\\我的文档");
  fs.add_file(tree + "a.txt", "a");
  fs.add_file(tree + "账本.xlsx.korvane-partial", "the user's own");
  fs.add(tree + "TESMO");  // from a backup that took the working root in
  fs.add_file(tree + "TESMO\\win10.gho", "image");
  fs.add(tree + "文档");
  fs.add_file(tree + "文档\\c.txt", "c");
  Files found{"already there"};
  // In a restore the destination is `D:\`. The tree's `TESMO\win10.gho` would land at
  // `D:\TESMO\win10.gho`, inside the working root `D:\tesmo`, so it is dropped. The
  // `.korvane-partial` file is the user's own and is listed like any other file; so is 文档\c.txt.
  list_files_to_copy(fs, tree, "D:\\", "D:\\tesmo", found, [] {});
  EXPECT_EQ(found, (Files{"already there", tree + "a.txt", tree + "账本.xlsx.korvane-partial", tree + "文档\\c.txt"}));
}

TEST(ReplaceTextPairs, MapsAsTheCopiesNeed) {
  struct Case {
    const char* text;
    const char* sought;
    const char* replacement;
    // Left as `{}`, the options compare ASCII letters without case, start at the beginning, and
    // replace every match, as the first case shows.
    ReplaceOptions options;
    const char* expected;
  } cases[] = {
      {"C:\\Users\\Me\\Documents\\a\\b.txt", "c:\\users\\me\\documents\\", "E:\\tesmo\\备份资料\\我的文档\\", {},
       "E:\\tesmo\\备份资料\\我的文档\\a\\b.txt"},
      {"E:\\TESMO\\备份资料\\我的文档\\报告\\年度.doc", "e:\\tesmo\\备份资料\\我的文档\\", "C:\\文档\\", {},
       "C:\\文档\\报告\\年度.doc"},
      // Non-ASCII bytes compare exactly: a different character never matches.
      {"E:\\tesmo\\备份资料\\我的收藏夹\\x", "E:\\tesmo\\备份资料\\我的文档\\", "Y\\", {}, "E:\\tesmo\\备份资料\\我的收藏夹\\x"},
      {"aXa", "x", "-", {.case_sensitive = true}, "aXa"},
      {"abab", "A", "_", {.count = 1}, "_bab"},
      {"abab", "a", "_", {.start = 2}, "ab_b"},
      {"abab", "a", "_", {.start = 0}, "_b_b"},
      {"abc", "", "x", {}, "abc"},
      {"", "a", "x", {}, ""},
  };
  // Each case runs one pair. A failure reports the input text so the case can be found.
  for (const Case& c : cases) {
    EXPECT_EQ(replace_text_pairs(c.text, {{c.sought, c.replacement}}, c.options), c.expected) << c.text;
  }
  // The pairs apply in turn, each to the result of the one before. `a-b` becomes `b-b`, then
  // `c-c`. The pair with an empty sought text changes nothing, just as the single empty case
  // above.
  EXPECT_EQ(replace_text_pairs("a-b", {{"a", "b"}, {"b", "c"}, {"", "z"}}), "c-c");
}

// The folder that holds partial copies during a backup. The tests show it is made beside the tree
// and holds files with plain numeric names such as `0` and `7`.
constexpr const char* kPartialFolder = "E:\\tesmo\\备份资料\\正在复制\\";

// Both copy directions run against one file system where C:\Docs and E:\tesmo exist but the tree
// does not yet. Each test builds what else it needs.
class CopyIntoTreeTest : public testing::Test {
 protected:
  CopyIntoTreeTest() {
    fs.add("C:\\Docs");
    fs.add("E:\\tesmo");
  }
  // Backs up `file` from under C:\Docs into the tree through the partial folder. `each_chunk` is
  // handed to copy_into_tree, and one test throws from it to cut a copy short.
  bool backup(const std::string& file, const std::function<void()>& each_chunk = {}) {
    return copy_into_tree(fs, file, "C:\\Docs\\", "E:\\tesmo\\备份资料\\我的文档\\",
                          CopyTarget::backup_tree(kPartialFolder), each_chunk);
  }
  // Restores `file` from the tree back under C:\Docs, using the user-folder target and no chunk
  // callback.
  bool restore(const std::string& file) {
    return copy_into_tree(fs, file, "E:\\tesmo\\备份资料\\我的文档\\", "C:\\Docs\\", CopyTarget::user_folder());
  }
  // The files in the partial-copy folder, with their bytes.
  std::map<std::string, std::string> partial_copies() const {
    std::map<std::string, std::string> found;
    // A missing partial folder reads as an empty list. Directory entries, including `.` and `..`,
    // are skipped.
    for (const auto& entry : fs.list_folder(kPartialFolder).value_or(std::vector<platform::FolderEntry>{})) {
      if (!(entry.attributes & attr::directory)) found[entry.name] = fs.bytes_of(kPartialFolder + entry.name);
    }
    return found;
  }
  fakes::FakeFileSystem fs;
};

TEST_F(CopyIntoTreeTest, CreatesEveryMissingFolderOnTheWay) {
  fs.add("C:\\Docs\\A");
  fs.add("C:\\Docs\\A\\深");
  fs.add_file("C:\\Docs\\A\\深\\f.txt", "deep");
  EXPECT_TRUE(backup("C:\\Docs\\A\\深\\f.txt"));
  EXPECT_EQ(fs.bytes_of("E:\\tesmo\\备份资料\\我的文档\\A\\深\\f.txt"), "deep");
  // Only folders that were missing are made, parents before children, with the partial folder
  // last; E:\tesmo already existed so it is not listed.
  EXPECT_EQ(fs.created, (Files{"E:\\tesmo\\备份资料", "E:\\tesmo\\备份资料\\我的文档", "E:\\tesmo\\备份资料\\我的文档\\A",
                               "E:\\tesmo\\备份资料\\我的文档\\A\\深", "E:\\tesmo\\备份资料\\正在复制"}));
  // After a whole copy nothing is left in the partial folder.
  EXPECT_TRUE(partial_copies().empty());
}

// A name may have up to 255 UTF-16 units: one that long fits in the tree too.
TEST_F(CopyIntoTreeTest, NamesOfTheLongestLengthGoThereAndBack) {
  std::string chinese;
  for (int i = 0; i < 255; ++i) chinese += "账";
  // `250 n` plus `.xlsx` is 255 characters. 账 is one UTF-16 unit but three UTF-8 bytes, so the
  // second name is 255 units and 765 bytes.
  for (const std::string& name : {std::string(250, 'n') + ".xlsx", chinese}) {
    const std::string mine = "C:\\Docs\\" + name;
    fs.add_file(mine, "bytes of " + name.substr(0, 3));
    EXPECT_TRUE(backup(mine)) << name.size();
    // The user's file changes after the backup, so a passing check below proves the restore wrote
    // the backed-up bytes back.
    fs.add_file(mine, "changed since");
    EXPECT_TRUE(restore("E:\\tesmo\\备份资料\\我的文档\\" + name)) << name.size();
    EXPECT_EQ(fs.bytes_of(mine), "bytes of " + name.substr(0, 3)) << name.size();
  }
}

TEST_F(CopyIntoTreeTest, ANewBackupReplacesTreeCopiesWhateverTheirAttributes) {
  for (std::uint32_t bits : {attr::read_only, attr::hidden, attr::system, attr::read_only | attr::hidden}) {
    fs.add_file("C:\\Docs\\f.txt", "new", attr::archive);
    fs.add("E:\\tesmo\\备份资料");
    fs.add("E:\\tesmo\\备份资料\\我的文档");
    // The stale tree copy carries a different attribute each pass, and the backup must overwrite
    // it anyway.
    fs.add_file("E:\\tesmo\\备份资料\\我的文档\\f.txt", "stale", bits);
    EXPECT_TRUE(backup("C:\\Docs\\f.txt")) << bits;
    EXPECT_EQ(fs.bytes_of("E:\\tesmo\\备份资料\\我的文档\\f.txt"), "new") << bits;
  }
}

TEST_F(CopyIntoTreeTest, ARestoreLeavesTheUsersAttributesAndReportsAFileItCannotReplace) {
  fs.add("E:\\tesmo\\备份资料");
  fs.add("E:\\tesmo\\备份资料\\我的文档");
  fs.add_file("E:\\tesmo\\备份资料\\我的文档\\f.txt", "backed up", attr::read_only);
  fs.add_file("E:\\tesmo\\备份资料\\我的文档\\g.txt", "backed up");
  fs.add_file("C:\\Docs\\f.txt", "user's", attr::read_only);
  fs.add_file("C:\\Docs\\g.txt", "older");
  // A read-only user file is not replaced. The restore reports false and leaves both its bytes and
  // its attribute as they were.
  EXPECT_FALSE(restore("E:\\tesmo\\备份资料\\我的文档\\f.txt"));
  EXPECT_EQ(fs.bytes_of("C:\\Docs\\f.txt"), "user's");
  EXPECT_EQ(fs.file_attributes("C:\\Docs\\f.txt"), attr::read_only);
  EXPECT_TRUE(restore("E:\\tesmo\\备份资料\\我的文档\\g.txt"));
  EXPECT_EQ(fs.bytes_of("C:\\Docs\\g.txt"), "backed up");
  EXPECT_EQ(fs.file_attributes("E:\\tesmo\\备份资料\\我的文档\\f.txt"), attr::read_only);  // the tree is only read
}

TEST_F(CopyIntoTreeTest, ACopyCutShortLeavesTheEarlierCopyWholeAndTheNextBackupClearsItsRest) {
  const std::string copy = "E:\\tesmo\\备份资料\\我的文档\\f.txt";
  fs.add_file("C:\\Docs\\f.txt", "the new content", attr::read_only);
  fs.add("E:\\tesmo\\备份资料");
  fs.add("E:\\tesmo\\备份资料\\我的文档");
  fs.add_file(copy, "the earlier content", attr::hidden);
  struct Ended {};
  // Throwing from the first chunk callback ends the copy after part of the file is written. The
  // exception passes through copy_into_tree to the caller.
  EXPECT_THROW(backup("C:\\Docs\\f.txt", [] { throw Ended{}; }), Ended);
  EXPECT_EQ(fs.bytes_of(copy), "the earlier content");
  EXPECT_EQ(fs.file_attributes(copy), attr::hidden);
  // Only the bytes written before the throw are in the partial copy `0`. The tree copy keeps its
  // old bytes and hidden attribute.
  EXPECT_EQ(partial_copies(), (std::map<std::string, std::string>{{"0", "the new"}}));
  // No temporary file sits beside the tree copy; the partial data lives only in the partial
  // folder.
  EXPECT_EQ(fs.list_folder("E:\\tesmo\\备份资料\\我的文档")->size(), 3u) << "only . .. and f.txt";
  // A second read-only leftover, as copies cut short side by side would leave, must also be
  // cleared by the next backup.
  fs.add_file(std::string(kPartialFolder) + "7", "from copies cut short side by side", attr::read_only);

  fs.add_file("C:\\Docs\\g.txt", "another file");
  EXPECT_TRUE(backup("C:\\Docs\\g.txt", [] {}));
  // Backing up an unrelated file clears both leftovers, the read-only one included.
  EXPECT_TRUE(partial_copies().empty());
  EXPECT_TRUE(backup("C:\\Docs\\f.txt", [] {}));
  EXPECT_EQ(fs.bytes_of(copy), "the new content");
  // A finished backup takes the source's read-only attribute and drops the hidden bit the earlier
  // copy had.
  EXPECT_EQ(fs.file_attributes(copy), attr::read_only);
}

// A dialog's worker may still finish its file after its dialog closed while
// another run copies: neither copy may take the other's partial copy.
TEST_F(CopyIntoTreeTest, CopiesInFlightAtOnceKeepTheirOwnPartialCopies) {
  fs.add_file("C:\\Docs\\big.bin", "the first file's bytes");
  fs.add_file("C:\\Docs\\small.txt", "the second file's bytes");
  std::vector<std::string> partials;
  // The hook gets each partial copy's path mid-write. On the first call it runs a whole second
  // backup; the second call is that nested copy's own partial, so it only records it and returns.
  fs.mid_copy = [&](const std::string& to) {
    partials.push_back(to);
    if (partials.size() > 1) return;
    const std::string written_so_far = fs.bytes_of(to);
    EXPECT_TRUE(backup("C:\\Docs\\small.txt", [] {}));
    EXPECT_EQ(fs.bytes_of(to), written_so_far) << "the first copy's partial copy was touched";
  };
  EXPECT_TRUE(backup("C:\\Docs\\big.bin", [] {}));
  ASSERT_EQ(partials.size(), 2u);
  // The two copies in flight must write distinct partial files, compared after normalising.
  EXPECT_NE(fakes::FakeFileSystem::normalise(partials[0]), fakes::FakeFileSystem::normalise(partials[1]));
  EXPECT_EQ(fs.bytes_of("E:\\tesmo\\备份资料\\我的文档\\big.bin"), "the first file's bytes");
  EXPECT_EQ(fs.bytes_of("E:\\tesmo\\备份资料\\我的文档\\small.txt"), "the second file's bytes");
  EXPECT_TRUE(partial_copies().empty());
}

TEST_F(CopyIntoTreeTest, ARestoreReplacesAHiddenOrSystemUsersFileWhichKeepsItsAttributes) {
  fs.add("E:\\tesmo\\备份资料");
  fs.add("E:\\tesmo\\备份资料\\我的文档");
  fs.add_file("E:\\tesmo\\备份资料\\我的文档\\desktop.ini", "backed up", attr::archive);
  // For each set of bits the restore replaces the bytes, while the user's file keeps its own
  // attributes rather than the tree copy's archive bit.
  for (std::uint32_t bits : {attr::hidden | attr::system, attr::hidden, attr::system | attr::archive}) {
    fs.add_file("C:\\Docs\\desktop.ini", "changed", bits);
    EXPECT_TRUE(restore("E:\\tesmo\\备份资料\\我的文档\\desktop.ini")) << bits;
    EXPECT_EQ(fs.bytes_of("C:\\Docs\\desktop.ini"), "backed up") << bits;
    EXPECT_EQ(fs.file_attributes("C:\\Docs\\desktop.ini"), bits);
  }
  // Adding read-only to hidden and system makes the file one a restore cannot replace.
  fs.add_file("C:\\Docs\\desktop.ini", "changed", attr::hidden | attr::system | attr::read_only);
  EXPECT_FALSE(restore("E:\\tesmo\\备份资料\\我的文档\\desktop.ini"));
  EXPECT_EQ(fs.bytes_of("C:\\Docs\\desktop.ini"), "changed");
  EXPECT_EQ(fs.file_attributes("C:\\Docs\\desktop.ini"), attr::hidden | attr::system | attr::read_only);
}

TEST_F(CopyIntoTreeTest, FailsWithoutTouchingAFileOutsideTheBaseOrInUse) {
  fs.add_file("C:\\Other\\f.txt", "mine", attr::read_only);
  // A file not under the base C:\Docs is refused before anything is written or its attributes
  // changed.
  EXPECT_FALSE(backup("C:\\Other\\f.txt"));
  EXPECT_EQ(fs.file_attributes("C:\\Other\\f.txt"), attr::read_only);
  EXPECT_TRUE(fs.written.empty());

  fs.add_file("C:\\Docs\\open.pst", "in use");
  // A locked source fails the backup, and its contents stay as they were.
  fs.locked.insert(fakes::FakeFileSystem::normalise("C:\\Docs\\open.pst"));
  EXPECT_FALSE(backup("C:\\Docs\\open.pst"));
  EXPECT_EQ(fs.contents.at(fakes::FakeFileSystem::normalise("C:\\Docs\\open.pst")), "in use");
}

}  // namespace
}  // namespace korvane::databackup
