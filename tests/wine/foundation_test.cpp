// The foundation's Windows adapters on a real (Wine) machine. tests/wine/run
// maps D: and E: to temporary folders, E: holding tesmo, and removes Z:.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/stored_text.h"
#include "app/working_root.h"
#include "platform/win32/drives_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/hashing_win32.h"
#include "platform/win32/ui_runtime_win32.h"

namespace korvane::win32 {
namespace {

TEST(Win32Hashing, Md5MatchesTheStandard) {
  Win32Hashing hashing;
  const struct {
    const char* data;
    const char* digest;
  } cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& c : cases) EXPECT_EQ(hashing.hash_hex_text(c.data, platform::HashAlgorithm::md5, 16), c.digest) << c.data;
  EXPECT_EQ(app::md5_hex_text(hashing, "abc", false, true), "3cd24fb0d6963f7d");
  EXPECT_EQ(hashing.hash_hex_text("abc", platform::HashAlgorithm::md5, 20), "") << "wrong digest length";
}

TEST(Win32WorkingRoot, ExistingTesmoOnEBeatsFreeSpaceOnD) {
  Win32FileSystem files;
  Win32Drives drives;
  ASSERT_GE(drives.disk_free_space_kb("D"), 0) << "tests/wine/run maps D:";
  EXPECT_EQ(drives.disk_free_space_kb("Q"), -1) << "an unmapped letter cannot be queried";
  EXPECT_EQ(app::choose_working_root(files, drives), "E:\\tesmo");
}

TEST(Win32WorkingRoot, FreeSpaceRuleCreatesTheFolders) {
  Win32FileSystem files;
  Win32Drives drives;
  ASSERT_TRUE(RemoveDirectoryW(L"E:\\tesmo"));
  const std::string root = app::choose_working_root(files, drives);
  // D: (the host's temporary folder) has 5 GiB free on any machine that can build us.
  EXPECT_EQ(root, "D:\\tesmo");
  EXPECT_TRUE(files.file_exists("D:\\tesmo\\备份资料"));
  CreateDirectoryW(L"E:\\tesmo", nullptr);
}

Win32UiRuntime* nested_runtime = nullptr;
DWORD inner_done_at = 0;

// A timer handled inside the outer wait starts a second, longer wait.
void CALLBACK start_inner_wait(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  KillTimer(hwnd, id);
  nested_runtime->pumping_wait(1000, 0);
  inner_done_at = GetTickCount();
}

TEST(Win32PumpingWait, WaitsWhileDispatchingAndNests) {
  Win32UiRuntime ui;
  nested_runtime = &ui;
  HWND relay = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  SetTimer(relay, 1, 50, start_inner_wait);
  const DWORD start = GetTickCount();
  // Generous margins: a loaded machine may run the 50 ms timer late.
  EXPECT_TRUE(ui.pumping_wait(500, 0));
  const DWORD elapsed = GetTickCount() - start;
  EXPECT_GE(elapsed, 1000u) << "the inner wait started inside the outer one delays it";
  EXPECT_NE(inner_done_at, 0u);

  const DWORD zero_start = GetTickCount();
  ui.pumping_wait(0, 0);
  ui.pumping_wait(-10, 0);
  EXPECT_LT(GetTickCount() - zero_start, 50u);
  DestroyWindow(relay);
}

}  // namespace
}  // namespace korvane::win32
