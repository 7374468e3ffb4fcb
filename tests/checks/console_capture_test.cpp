// The UEFI test over bcdedit listings, and the command line that runs it.
#include <gtest/gtest.h>

#include "checks/bcdedit_listings.h"
#include "checks/console_capture.h"
#include "fakes/fake_machine.h"

namespace korvane::checks {
namespace {

// The command line quotes the interpreter's full path in the system folder and passes the command
// after /c. With no known system folder it is empty rather than a bare interpreter name.
TEST(ConsoleCommandLine, NamesTheInterpreterOfTheSystemFolder) {
  EXPECT_EQ(console_command_line("C:\\Windows\\system32\\", "bcdedit"),
            "\"C:\\Windows\\system32\\cmd.exe\" /c bcdedit");
  EXPECT_EQ(console_command_line("", "bcdedit"), "") << "no bare cmd.exe when the system folder is unknown";
}

// As the cases show, only a loader path of system32 followed by winload.efi or winload.EFI counts.
// The line must end with CR LF, and only the first loader path in the listing is read. Mixed case,
// a capital System32, a missing line end, a denied store and empty output all give false.
TEST(DetectUefiBoot, ReadsTheFirstLoaderPathOfTheListing) {
  using namespace test_listings;
  const std::string bios_then_efi = std::string(kBios) + std::string(kUefi);
  const struct {
    const char* name;
    std::string listing;
    bool uefi;
  } cases[] = {
      {"BIOS listing", std::string(kBios), false},
      {"UEFI listing", std::string(kUefi), true},
      {"capital EFI", "path \\Windows\\system32\\winload.EFI\r\n", true},
      {"mixed-case Efi", "path \\Windows\\system32\\winload.Efi\r\n", false},
      {"capital System32", std::string(kCapitalSystem32), false},
      {"path at the very end", std::string(kUnterminated), false},
      {"only the first loader counts", bios_then_efi, false},
      {"line feed alone ends no line", "path \\Windows\\system32\\winload.efi\nmore\n", false},
      {"access denied", std::string(kAccessDenied), false},
      {"no output", "", false},
  };
  // Each case uses its own machine with the system folder set, so the expected command line is
  // known.
  for (const auto& c : cases) {
    fakes::FakeMachine m;
    m.shell.folders[platform::SpecialFolder::system] = "C:\\Windows\\system32\\";
    m.processes.console_output = c.listing;
    EXPECT_EQ(detect_uefi_boot(m.app), c.uefi) << c.name;
    // Exactly one command is run per detection, whatever the listing says.
    EXPECT_EQ(m.processes.command_lines, std::vector<std::string>{"\"C:\\Windows\\system32\\cmd.exe\" /c bcdedit"})
        << c.name;
  }
}

// on_start reads the program folder at the moment the process starts. This proves the carried tool
// was written there before bcdedit ran, not after.
TEST(DetectUefiBoot, PutsTheCarriedBcdeditInTheProgramFolderFirst) {
  fakes::FakeMachine m;
  m.shell.folders[platform::SpecialFolder::system] = "C:\\Windows\\system32\\";
  m.files.add("C:\\Program Files");
  m.files.add("C:\\Program Files\\Korvane");
  m.resources.files["bcdedit.exe"] = "CARRIED";
  std::string tool_when_run;
  m.processes.on_start = [&](const std::string&) {
    tool_when_run = m.files.bytes_of("C:\\Program Files\\Korvane\\bcdedit.exe");
  };
  detect_uefi_boot(m.app);
  EXPECT_EQ(tool_when_run, "CARRIED");
}

}  // namespace
}  // namespace korvane::checks
