// The foundation's Windows adapters on a real (Wine) machine. tests/wine/run
// maps D: and E: to temporary folders, E: holding tesmo, and removes Z:.
#include <windows.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/stored_text.h"
#include "app/working_root.h"
#include "platform/win32/drives_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/hashing_win32.h"
#include "platform/win32/ui_runtime_win32.h"
#include "poll.h"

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
  EXPECT_EQ(app::choose_working_root(files, drives, "C:\\"), "E:\\tesmo");
}

TEST(Win32WorkingRoot, FreeSpaceRuleCreatesTheFolders) {
  Win32FileSystem files;
  Win32Drives drives;
  ASSERT_TRUE(RemoveDirectoryW(L"E:\\tesmo"));
  const std::string root = app::choose_working_root(files, drives, "C:\\");
  // D: (the host's temporary folder) has 5 GiB free on any machine that can build us.
  EXPECT_EQ(root, "D:\\tesmo");
  EXPECT_TRUE(files.file_exists("D:\\tesmo\\备份资料"));
  CreateDirectoryW(L"E:\\tesmo", nullptr);
}

// Started again as its own child with KORVANE_EXHAUST_MEMORY set, this test
// program asks for more memory than any machine has before its main runs.
void* volatile exhausted_block = [] {
  volatile std::size_t too_much = std::numeric_limits<std::size_t>::max() / 2;
  return GetEnvironmentVariableW(L"KORVANE_EXHAUST_MEMORY", nullptr, 0) ? ::operator new(too_much) : nullptr;
}();

struct FoundBox {
  DWORD process;
  HWND box = nullptr;
};

BOOL CALLBACK find_error_box(HWND window, LPARAM found_address) {
  auto& found = *reinterpret_cast<FoundBox*>(found_address);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t title[16] = {};
  GetWindowTextW(window, title, 16);
  if (process != found.process || std::wstring(title) != L"错误") return TRUE;
  found.box = window;
  return FALSE;
}

// Keeps the text of the box's child that shows the message.
BOOL CALLBACK find_message(HWND child, LPARAM message_address) {
  wchar_t text[256] = {};
  GetWindowTextW(child, text, 256);
  if (std::wstring(text).find(L"分配") == std::wstring::npos) return TRUE;
  *reinterpret_cast<std::wstring*>(message_address) = text;
  return FALSE;
}

TEST(Win32ProgramRuntime, ExhaustedMemoryShowsTheRunTimeErrorAndEndsWithMinusOne) {
  // Wine runs this program from a host folder outside every drive, which it
  // names "unix\..." and reaches as "\\?\unix\..."; CreateProcess reaches
  // neither, so the child runs from a copy on D:.
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring program = std::wstring(self).rfind(L"unix\\", 0) == 0 ? L"\\\\?\\" + std::wstring(self) : self;
  const wchar_t* copy = L"D:\\exhaust_memory.exe";
  ASSERT_TRUE(CopyFileW(program.c_str(), copy, FALSE)) << GetLastError();
  std::wstring command_line = copy;
  STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
  PROCESS_INFORMATION child{};
  SetEnvironmentVariableW(L"KORVANE_EXHAUST_MEMORY", L"1");
  const BOOL started =
      CreateProcessW(copy, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
  SetEnvironmentVariableW(L"KORVANE_EXHAUST_MEMORY", nullptr);
  if (!started) DeleteFileW(copy);
  ASSERT_TRUE(started);

  // The box may be found before its message is filled in: look until both are there.
  FoundBox found{child.dwProcessId};
  std::wstring message;
  testing_support::wait_until([&] {
    EnumWindows(find_error_box, reinterpret_cast<LPARAM>(&found));
    if (found.box) EnumChildWindows(found.box, find_message, reinterpret_cast<LPARAM>(&message));
    return !message.empty();
  });
  if (found.box) PostMessageW(found.box, WM_COMMAND, IDOK, 0);
  if (WaitForSingleObject(child.hProcess, 10000) != WAIT_OBJECT_0) {
    TerminateProcess(child.hProcess, 1);
    WaitForSingleObject(child.hProcess, 10000);
  }
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  DeleteFileW(copy);

  ASSERT_NE(found.box, nullptr) << "no box captioned 错误";
  const std::wstring bytes = std::to_wstring(std::numeric_limits<std::size_t>::max() / 2);
  std::erase(message, L'\r');  // the box may show line ends as CR LF
  EXPECT_EQ(message, L"运行时出错!\n\n分配 " + bytes + L" 字节内存失败!");
  EXPECT_EQ(code, static_cast<DWORD>(-1));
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
  EXPECT_LT(GetTickCount() - zero_start, 250u) << "a wait of nothing returns at once";
  DestroyWindow(relay);
}

// Counts how often a wait hands the queue to process_events.
class CountingUiRuntime : public Win32UiRuntime {
 public:
  void process_events() override {
    ++dispatches;
    Win32UiRuntime::process_events();
  }
  int dispatches = 0;
};

// Once the last window has gone a quit is waiting for the message loop; a
// wait still under way must sleep out its time, not spin on that quit.
TEST(Win32PumpingWait, APendingQuitNeitherSpinsNorIsLost) {
  CountingUiRuntime ui;
  PostQuitMessage(0);
  const DWORD start = GetTickCount();
  EXPECT_TRUE(ui.pumping_wait(300, 0));
  EXPECT_GE(GetTickCount() - start, 250u);
  EXPECT_LE(ui.dispatches, 5);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT) << "left for the loop";
}

}  // namespace
}  // namespace korvane::win32
