// A whole catalogue load on Windows: the ICMP probe, the fetch through
// WinINet from the demo server, the two INI files in the working root, and
// the rows in the kit's list on ImageListPage, with a screenshot.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "app/start.h"
#include "catalog/image_catalog.h"
#include "catalog_server.h"
#include "window_shot.h"
#include "win32_machine.h"
#include "forms/main_window.h"
#include "platform/win32/icmp_ping.h"

namespace korvane::win32 {
namespace {

namespace mw = forms::main_window;

TEST(CatalogLoad, ProbeOfTheLoopbackAnswers) {
  IcmpPing ping;
  for (int i = 0; i < 3; ++i) EXPECT_GE(ping.ping_host("127.0.0.1", 2000), 0);
  EXPECT_EQ(ping.ping_host("no-such-host.invalid", 500), -1);
}

TEST(CatalogLoad, DemoCatalogueFillsTheImageList) {
  const std::string base = testing_support::demo_server_base();
  if (base.empty()) GTEST_SKIP() << "KORVANE_DEMO_SERVER is not set (tests/wine/scenario-catalog sets it)";
  CreateDirectoryW(L"E:\\tesmo", nullptr);
  DeleteFileW(L"E:\\tesmo\\config.ini");
  DeleteFileW(L"E:\\tesmo\\configbak.ini");

  Win32Machine m;
  app::App& app = m.app;
  app::init_globals(app);
  ASSERT_TRUE(m.ui.load_window(mw::window_template(), app::event_sink_for(app, mw::bindings())));
  ASSERT_EQ(app.state.working_root, "E:\\tesmo");
  app.state.server_base_url = base + "/";
  m.ui.write_property(mw::选择夹EX1, ui::Property::current_page, static_cast<std::int64_t>(app::MainPage::ImageListPage));

  catalog::load_image_catalog(app);

  const std::optional<std::string> fresh = m.files.read_file("E:\\tesmo\\configbak.ini");
  ASSERT_TRUE(fresh && !fresh->empty()) << "the probe or the fetch failed";
  EXPECT_EQ(m.files.read_file("E:\\tesmo\\config.ini"), fresh);
  EXPECT_EQ(app.state.catalog_sections,
            (std::vector<std::string>{"win7_x64", "win10_x64", "win11_x64", "winxp_sp3", "win10纯净版"}));
  EXPECT_EQ(m.ui.list_column_count(mw::超级列表框EX1), 4);
  EXPECT_EQ(m.ui.list_row_count(mw::超级列表框EX1), 5);
  EXPECT_EQ(std::get<std::string>(m.ui.read_property(mw::标签EX15, ui::Property::caption)), "");

  m.ui.process_events();
  HWND window = m.ui.window_handle(mw::kWindow);
  const testing_support::Shot shot = testing_support::save_settled_window_shot(window, L"catalog-image-list");
  EXPECT_GT(shot.distinct_rows, 100) << "the page looks blank";

  // A later load fetches again, although the loopback now answers the probe
  // in under 1 ms; the base address without its "/" names the same file.
  DeleteFileW(L"E:\\tesmo\\configbak.ini");
  app.state.server_base_url = base;
  catalog::refresh_catalog(app);
  EXPECT_EQ(m.files.read_file("E:\\tesmo\\configbak.ini"), fresh);

  // A refresh with the server gone keeps the rows: config.ini still has them.
  app.state.server_base_url = "http://127.0.0.1:9/";
  catalog::refresh_catalog(app);
  EXPECT_EQ(m.files.read_file("E:\\tesmo\\configbak.ini"), std::optional<std::string>(""));
  EXPECT_EQ(m.ui.list_row_count(mw::超级列表框EX1), 5);
  EXPECT_EQ(m.files.read_file("E:\\tesmo\\config.ini"), fresh);

  DestroyWindow(window);
  m.ui.process_events();
  app::release_globals(app);
}

}  // namespace
}  // namespace korvane::win32
