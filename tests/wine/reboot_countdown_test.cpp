// The reboot countdown on the real Win32 runtime and machine, with the
// build's boot payload: tests/wine/scenario-restart-setups runs it, looks at
// the window, presses "立即重装" and checks what the set-up wrote.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/start.h"
#include "reinstall/install_flow.h"
#include "win32_machine.h"
#include "window_shot.h"

namespace korvane::win32 {
namespace {

// The catalogue entry's image is already in the working root: the install
// goes straight to the countdown. Its set-up ends in the restart request,
// with which Wine ends this process, as Windows would.
TEST(RealRebootCountdown, OpensForAnImageInTheWorkingRoot) {
  if (!std::getenv("KORVANE_COUNTDOWN_SCENARIO"))
    GTEST_SKIP() << "KORVANE_COUNTDOWN_SCENARIO is not set (tests/wine/scenario-restart-setups sets it)";
  Win32Machine m;
  app::App& app = m.app;
  app::init_globals(app);
  app::init_boot_entry_title(app);
  app.state.working_root = "E:\\tesmo";
  app.state.catalog_sections = {"win7"};
  ASSERT_TRUE(m.files.file_exists("E:\\tesmo\\win7.gho")) << "the scenario puts the image there";
  reinstall::pick_catalog_image(app, 1, 4);  // returns when the countdown window has closed
  testing_support::drop_quit();
  app::release_globals(app);
}

}  // namespace
}  // namespace korvane::win32
