/*
 * Tests text-level INI editing: set_profile_value returns the whole file with one value set,
 * profile_has_key looks a key up, and write_ini_value applies the edit to a file through the
 * file-system interface. Section and key names match regardless of ASCII case and surrounding
 * blanks. Existing line ends and non-ASCII bytes pass through untouched, while lines that are
 * added end in CR LF.
 */
#include "reinstall/profile_write.h"

#include <gtest/gtest.h>

#include "fakes/fake_machine.h"

namespace korvane::reinstall {
namespace {

// A found key is rewritten as key=value in the caller's spelling, dropping its old blanks and
// case. A new key goes after the section's last non-blank line, and a new section goes at the end
// of the file. Only the first section of a given name is edited.
TEST(SetProfileValue, EditsLikeWritePrivateProfileString) {
  const struct {
    const char* what;
    std::string file, section, key, value, expected;
  } cases[] = {
      {"existing key replaced in place, names without regard to case and blanks",
       "[Boot Loader]\r\n  TimeOut = 30\r\ndefault=x\r\n", "boot loader", "timeout", "5",
       "[Boot Loader]\r\ntimeout=5\r\ndefault=x\r\n"},
      {"header with blanks inside the brackets", "[ boot loader ]\r\ntimeout=30\r\n", "boot loader", "timeout", "5",
       "[ boot loader ]\r\ntimeout=5\r\n"},
      {"new key after the section's last line, before its blank lines",
       "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "z", "3", "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
      {"new key in an empty last section", "[a]\r\nx=1\r\n[b]\r\n", "b", "k", "v", "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
      {"new section at the end", "[a]\r\nx=1\r\n", "b", "k", "v", "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
      {"a last line without line end gets one", "[a]\r\nx=1", "a", "k", "v", "[a]\r\nx=1\r\nk=v\r\n"},
      {"new section after a last line without line end", "[a]\r\nx=1", "b", "k", "v", "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
      {"LF-only lines keep their ends", "[a]\nx=1\ny=2\n", "a", "x", "9", "[a]\nx=9\ny=2\n"},
      {"a bare CR ends a line", "[a]\rx=1\ry=2\r", "a", "x", "9", "[a]\rx=9\ry=2\r"},
      // What is added starts on a line of its own also for a reader that splits on LF.
      {"a new key after a line ended by a bare CR", "[a]\rx=1\r", "a", "k", "v", "[a]\rx=1\r\nk=v\r\n"},
      {"a new key after a bare CR inside the file", "[a]\r\nx=1\r[b]\r\n", "a", "k", "v",
       "[a]\r\nx=1\r\nk=v\r\n[b]\r\n"},
      {"a new section after a bare CR", "[a]\rx=1\r", "b", "k", "v", "[a]\rx=1\r\n[b]\r\nk=v\r\n"},
      {"a new section after an LF keeps it", "[a]\nx=1\n", "b", "k", "v", "[a]\nx=1\n[b]\r\nk=v\r\n"},
      {"empty file", "", "a", "k", "v", "[a]\r\nk=v\r\n"},
      {"a key of the same name in another section is not touched", "[b]\r\nk=old\r\n[a]\r\n", "a", "k", "v",
       "[b]\r\nk=old\r\n[a]\r\nk=v\r\n"},
      {"the first section of a name is the one used", "[a]\r\nx=1\r\n[a]\r\nk=2\r\n", "a", "k", "v",
       "[a]\r\nx=1\r\nk=v\r\n[a]\r\nk=2\r\n"},
      {"a path as key", "[operating systems]\r\nC:\\grldr=\"old\"\r\n", "operating systems", "c:\\GRLDR", "\"new\"",
       "[operating systems]\r\nc:\\GRLDR=\"new\"\r\n"},
      {"GBK bytes of other lines stay as they are", "[a]\r\nname=\xD6\xD0\xCE\xC4\r\n", "a", "k", "v",
       "[a]\r\nname=\xD6\xD0\xCE\xC4\r\nk=v\r\n"},
      // A GBK character's second byte may be an ASCII letter: 丄 is 81 41, 乤 81 61.
      {"GBK section names match byte for byte", "[\x81\x41]\r\nk=1\r\n", "\x81\x61", "k", "v",
       "[\x81\x41]\r\nk=1\r\n[\x81\x61]\r\nk=v\r\n"},
      {"GBK key names match byte for byte", "[a]\r\n\x81\x41=1\r\n", "a", "\x81\x61", "v",
       "[a]\r\n\x81\x41=1\r\n\x81\x61=v\r\n"},
      {"ASCII after a GBK character still matches in either case", "[\x81\x41X]\r\nk=1\r\n", "\x81\x41x", "k", "v",
       "[\x81\x41X]\r\nk=v\r\n"},
  };
  // Each row is independent: the file text goes in and the edited copy comes back.
  for (const auto& c : cases) EXPECT_EQ(set_profile_value(c.file, c.section, c.key, c.value), c.expected) << c.what;
}

TEST(ProfileHasKey, LooksInTheNamedSectionOnly) {
  const std::string file = "[boot loader]\r\ndefault=C:\\grldr\r\n[operating systems]\r\nC:\\GRLDR=\"t\"\r\n";
  EXPECT_TRUE(profile_has_key(file, "Operating Systems", "C:\\grldr"));
  // default exists only under boot loader, so it is not found in operating systems; the section's
  // case does not matter.
  EXPECT_FALSE(profile_has_key(file, "operating systems", "default"));
  EXPECT_FALSE(profile_has_key(file, "operating systems", "D:\\grldr"));
}

TEST(WriteIniValue, CreatesAMissingFileAndRefusesAHiddenOne) {
  fakes::FakeFileSystem files;
  // A missing file is created holding just the new section and key, each line ended by CR LF.
  EXPECT_TRUE(write_ini_value(files, "C:\\new.ini", "s", "k", "v"));
  EXPECT_EQ(files.bytes_of("C:\\new.ini"), "[s]\r\nk=v\r\n");

  files.add_file("C:\\boot.ini", "[s]\r\n", platform::file_attribute::hidden);
  // The hidden attribute alone causes the refusal, and the contents stay byte for byte.
  EXPECT_FALSE(write_ini_value(files, "C:\\boot.ini", "s", "k", "v"));
  EXPECT_EQ(files.bytes_of("C:\\boot.ini"), "[s]\r\n");
}

}  // namespace
}  // namespace korvane::reinstall
