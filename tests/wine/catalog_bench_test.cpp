// Not a test: tools/bench-catalog runs it (it is skipped otherwise). The
// time from the start of a catalogue load to a filled list on Windows, with
// the fetch through WinINet and the kit painting each row, and the longest
// time the window thread went without dispatching a message meanwhile.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdio>

#include "app/start.h"
#include "catalog/image_catalog.h"
#include "catalog_server.h"
#include "forms/main_window.h"
#include "win32_machine.h"

namespace korvane::win32 {
namespace {

namespace mw = forms::main_window;

// A helper thread posts a message to the window thread every 5 ms: the
// longest gap between two dispatches of it is (within 5 ms) the longest the
// thread went without answering its queue. 10 ms timer ticks are counted
// beside it, since a queue that never empties starves WM_TIMER.
constexpr UINT kHeartbeat = WM_APP + 77;
LARGE_INTEGER last_beat{}, frequency{};
double longest_gap_ms = 0;
int ticks = 0;

LRESULT CALLBACK heartbeat_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != kHeartbeat) return DefWindowProcW(hwnd, message, wparam, lparam);
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  if (last_beat.QuadPart) {
    longest_gap_ms = std::max(longest_gap_ms, 1000.0 * (now.QuadPart - last_beat.QuadPart) / frequency.QuadPart);
  }
  last_beat = now;
  return 0;
}

void CALLBACK on_tick(HWND, UINT, UINT_PTR, DWORD) { ++ticks; }

void bench(const char* variable) {
  const std::string base = testing_support::demo_server_base(variable);
  if (base.empty()) return;
  Win32Machine m;
  app::App& app = m.app;
  app::init_globals(app);
  m.ui.load_window(mw::window_template(), app::event_sink_for(app, mw::bindings()));
  app.state.server_base_url = base + "/";
  m.ui.write_property(mw::选择夹EX1, ui::Property::current_page, 4);
  m.ui.pumping_wait(200, 0);

  WNDCLASSW heartbeat_class{.lpfnWndProc = heartbeat_proc, .hInstance = GetModuleHandleW(nullptr),
                            .lpszClassName = L"KorvaneBenchHeartbeat"};
  RegisterClassW(&heartbeat_class);
  HWND heartbeat = CreateWindowExW(0, heartbeat_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   nullptr, nullptr);
  QueryPerformanceFrequency(&frequency);
  last_beat = {};
  longest_gap_ms = 0;
  ticks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, on_tick);
  std::atomic<bool> loading = true;
  std::thread beats([&] {
    while (loading) {
      PostMessageW(heartbeat, kHeartbeat, 0, 0);
      Sleep(5);
    }
  });
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  catalog::load_image_catalog(app);
  QueryPerformanceCounter(&end);
  loading = false;
  beats.join();
  KillTimer(nullptr, timer);
  DestroyWindow(heartbeat);

  const double total_ms = 1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart;
  std::printf("%-34s %10d %12.1f %16.1f %12d\n", "Windows (wine64, WinINet, kit)",
              m.ui.list_row_count(mw::超级列表框EX1), total_ms, longest_gap_ms, ticks);
  DestroyWindow(m.ui.window_handle(mw::kWindow));
  m.ui.pumping_wait(50, 0);
  app::release_globals(app);
}

TEST(CatalogBench, FillTimes) {
  if (testing_support::demo_server_base("KORVANE_BENCH_SMALL").empty()) GTEST_SKIP() << "run by tools/bench-catalog";
  std::printf("%-34s %10s %12s %16s %12s\n", "catalogue load to a filled list", "rows", "ms", "longest stall ms",
              "10ms ticks");
  bench("KORVANE_BENCH_SMALL");
  bench("KORVANE_BENCH_LARGE");
}

}  // namespace
}  // namespace korvane::win32
