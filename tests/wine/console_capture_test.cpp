// The console capture and the UEFI test through Windows' own command
// interpreter, with our listing printer standing in for bcdedit.exe in the
// program's folder, which is the current folder as at the program's start.
#include <windows.h>

#include <gtest/gtest.h>

#include "checks/bcdedit_listings.h"
#include "checks/console_capture.h"
#include "program_folder.h"
#include "win32_machine.h"

namespace korvane::win32 {
namespace {

// Each test gets the listing printer installed as bcdedit.exe in the program folder, which is also
// made the current folder; the destructor restores the folder, clears the variable and deletes
// both copies, clearing their attributes first.
class Win32ConsoleCapture : public testing::Test {
 protected:
  Win32ConsoleCapture() {
    copy_printer_as(L"D:\\Korvane\\bcdedit.exe");
    GetCurrentDirectoryW(MAX_PATH, previous_folder_);
    SetCurrentDirectoryW(L"D:\\Korvane");
  }
  ~Win32ConsoleCapture() override {
    SetCurrentDirectoryW(previous_folder_);
    SetEnvironmentVariableW(L"KORVANE_BCDEDIT_LISTING", nullptr);
    for (const wchar_t* file : {L"D:\\Korvane\\bcdedit.exe", L"D:\\Korvane\\cmd.exe"}) {
      SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(file);
    }
  }
  // Being a void function lets it hold ASSERT_TRUE; a failed copy returns only from here, not from
  // the constructor.
  static void copy_printer_as(const wchar_t* path) {
    ASSERT_TRUE(CopyFileW(build_file(KORVANE_BCDEDIT_LISTING).c_str(), path, FALSE)) << KORVANE_BCDEDIT_LISTING;
  }

  ShellWithProgramFolder shell;
  // shell is declared before m so it exists when m receives its address.
  Win32Machine m{nullptr, &shell};

 private:
  wchar_t previous_folder_[MAX_PATH] = {};
};

TEST_F(Win32ConsoleCapture, ReturnsExactlyWhatTheChildPrinted) {
  using namespace test_listings;
  std::string long_listing;
  // Forty copies match what the printer writes for long.
  for (int i = 0; i < 40; ++i) long_listing += kBios;
  const struct {
    const char* kind;
    std::string printed;
    bool uefi;
  } cases[] = {
      {"bios", std::string(kBios), false},
      {"uefi", std::string(kUefi), true},
      {"capital", std::string(kCapitalSystem32), false},
      {"unterminated", std::string(kUnterminated), false},
      {"denied", std::string(kAccessDenied), false},  // on standard error
      {"long", long_listing, false},                  // far more than the pipe holds
      {"none", "", false},
  };
  for (const auto& c : cases) {
    // Each output must equal the printed bytes exactly, including standard error for denied and
    // nothing for none; only the UEFI listing may be taken as showing the EFI loader.
    const std::string output = checks::run_console_capture(m.app, std::string("bcdedit ") + c.kind);
    EXPECT_EQ(output, c.printed) << c.kind;
    EXPECT_EQ(checks::listing_shows_efi_loader(output), c.uefi) << c.kind;
  }
}

TEST_F(Win32ConsoleCapture, DetectsTheBootFromTheProgramsOwnBcdedit) {
  // detect_uefi_boot runs bcdedit with no argument of ours, so the printer chooses its listing
  // from the variable.
  for (const wchar_t* kind : {L"uefi", L"bios"}) {
    SetEnvironmentVariableW(L"KORVANE_BCDEDIT_LISTING", kind);
    EXPECT_EQ(checks::detect_uefi_boot(m.app), std::wstring(kind) == L"uefi");
  }
}

TEST_F(Win32ConsoleCapture, ACmdExeInTheCurrentFolderDoesNotStandInForTheInterpreter) {
  copy_printer_as(L"D:\\Korvane\\cmd.exe");  // it would print "SHADOW"
  EXPECT_EQ(checks::run_console_capture(m.app, "bcdedit bios"), test_listings::kBios);
}

TEST_F(Win32ConsoleCapture, KeepsTheWindowsServedWhileASilentChildRuns) {
  int pumps = 0;
  // The printer waits 300 ms before writing; at least one pump shows the window was served, and
  // fewer than 5000 show the wait sleeps between polls.
  const std::string line = checks::console_command_line(shell.special_folder_path(platform::SpecialFolder::system),
                                                        "bcdedit slow");
  EXPECT_EQ(m.processes.run_console_capture(line, [&] { ++pumps; }), test_listings::kBios);
  EXPECT_GT(pumps, 0);
  EXPECT_LT(pumps, 5000) << "the wait sleeps between its looks at the pipe";
}

TEST_F(Win32ConsoleCapture, ReadsWhatAGrandchildWritesAfterTheChildHasEnded) {
  // start /b leaves the listing printer running with the pipe after cmd has ended.
  const std::string line = checks::console_command_line(shell.special_folder_path(platform::SpecialFolder::system),
                                                        "start \"\" /b bcdedit slow");
  // The capture must keep reading until the grandchild closes the pipe, not stop when cmd exits.
  EXPECT_EQ(m.processes.run_console_capture(line, [] {}), test_listings::kBios);
}

}  // namespace
}  // namespace korvane::win32
