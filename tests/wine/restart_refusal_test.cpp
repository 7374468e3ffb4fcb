// A build without the boot payload, on the real runtime: "确定" in the system
// backup window shows the refusal, writes nothing and leaves the window open.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/start.h"
#include "platform/win32/utf.h"
#include "poll.h"
#include "reinstall/boot_payload.h"
#include "reinstall/system_backup.h"
#include "win32_machine.h"
#include "window_shot.h"

namespace korvane::win32 {
namespace {

// The build's carried files without rdos.ima.
class ResourcesWithoutRdos : public platform::Resources {
 public:
  std::string_view resource(std::string_view name) const override {
    return name == reinstall::kRdosImage ? std::string_view() : carried.resource(name);
  }
  Win32Resources carried;
};

using testing_support::wait_for_window;

TEST(RealRestartRefusal, ABuildWithoutPayloadRefusesTheBackupAndWritesNothing) {
  ResourcesWithoutRdos resources;
  Win32Machine m(&resources, nullptr);
  app::App& app = m.app;
  app::init_globals(app);
  app.state.working_root = "E:\\tesmo";
  const std::string root = m.shell.special_folder_path(platform::SpecialFolder::windows).substr(0, 3);
  for (const char* name : {"ghostwj.bat", "rdos.ima", "grldr", "menu.lst"}) m.files.delete_file(root + name);

  // The user's side, on a thread of its own while the dialog's modal loop runs.
  std::wstring shown;
  bool still_open = false;
  std::thread user([&] {
    HWND dialog = wait_for_window(nullptr, L"系统备份");
    if (!dialog) return;
    const HWND ok = FindWindowExW(dialog, nullptr, L"Button", L"确定");
    PostMessageW(ok, BM_CLICK, 0, 0);
    if (HWND box = wait_for_window(L"#32770", L"信息：")) {
      wchar_t text[512] = {};
      GetDlgItemTextW(box, 0xFFFF, text, 512);  // a message box's text
      shown = text;
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      testing_support::wait_until([&] { return !IsWindow(box); });
    }
    // Whatever the refusal did next, the dialog has done it.
    testing_support::wait_posted_handled(dialog, ok);
    still_open = IsWindow(dialog) && IsWindowVisible(dialog);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  });
  reinstall::open_system_backup_window(app);  // returns once the window has closed
  user.join();
  testing_support::drop_quit();

  EXPECT_EQ(to_utf8(shown), reinstall::boot_payload_refusal(resources));
  EXPECT_TRUE(still_open);
  for (const char* name : {"ghostwj.bat", "rdos.ima", "grldr", "menu.lst"})
    EXPECT_FALSE(m.files.file_exists(root + name)) << name;
  app::release_globals(app);
}

}  // namespace
}  // namespace korvane::win32
