#pragma once
// A check run of the whole program on the simulated machine: the program
// starts, a button is clicked at 100 ms on the virtual clock, and the tests
// look at what the click left before the window closes.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/start.h"
#include "checks/bcdedit_listings.h"
#include "fakes/fake_machine.h"
#include "forms/main_window.h"

namespace korvane::checks {

namespace mw = forms::main_window;

class CheckRun {
 public:
  // A machine that passes every check: two fixed drives, administrator
  // rights, a BIOS boot, the engine's files written at start, an engine that starts.
  CheckRun() {
    m.drives.set_free_gib('E', 40);
    m.resources.files["xldl.dll"] = "MZ engine";
    m.shell.folders[platform::SpecialFolder::windows] = "C:\\Windows\\";
    m.shell.folders[platform::SpecialFolder::system] = "C:\\Windows\\system32\\";
    m.volumes.file_systems["C:\\"] = "NTFS";
    m.processes.console_output = std::string(test_listings::kBios);
  }

  // Starts the program; at 100 ms runs `before`, clicks `button`, runs
  // `after` once the click's handler has returned, then closes the window.
  void run(ui::Control button, const std::function<void()>& before = {}, const std::function<void()>& after = {}) {
    m.ui.at(100, [&] {
      if (before) before();
      click(button);
      if (after) after();
      m.ui.request_close(mw::kWindow);
    });
    try {
      app::start_program(m.app);
    } catch (const fakes::ProgramEnded&) {
    }
  }

  // A click whose writes the tests below look at.
  void click(ui::Control button) {
    clicked_at = m.ui.now_ms();
    first_write = m.ui.writes.size();
    m.ui.raise(button, ui::Event::clicked);
  }

  // Every value written to the property since the last click, with the
  // milliseconds after the click at which it was written.
  template <class T>
  std::vector<std::pair<std::int64_t, T>> timed(ui::Control control, ui::Property property) const {
    std::vector<std::pair<std::int64_t, T>> values;
    for (std::size_t i = first_write; i < m.ui.writes.size(); ++i) {
      const auto& w = m.ui.writes[i];
      if (w.control == control && w.property == property) values.emplace_back(w.at_ms - clicked_at, std::get<T>(w.value));
    }
    return values;
  }
  template <class T>
  std::vector<T> written(ui::Control control, ui::Property property) const {
    std::vector<T> values;
    for (auto& [at, value] : timed<T>(control, property)) values.push_back(value);
    return values;
  }
  std::vector<std::string> captions(ui::Control label) const { return written<std::string>(label, ui::Property::caption); }
  std::vector<std::int64_t> bars(ui::Control bar) const {
    return written<std::int64_t>(bar, ui::Property::progress_position);
  }
  std::size_t writes_since_click() const { return m.ui.writes.size() - first_write; }

  fakes::FakeMachine m;
  app::App& app = m.app;
  std::int64_t clicked_at = 0;
  std::size_t first_write = 0;
};

// The first `n` texts of `all`, then `more`.
inline std::vector<std::string> first(const std::vector<std::string>& all, std::size_t n,
                                      std::vector<std::string> more = {}) {
  std::vector<std::string> texts(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
  texts.insert(texts.end(), more.begin(), more.end());
  return texts;
}

inline const std::vector<std::string> kHardwareCaptions = {
    "正在检测内存使用情况...", "正在检测主板类型..",         "正在检测cpu类型..", "正在检测显示器分辨率..",
    "正在检测硬盘状态..",     "正在检测驱动程序安装情况..", "正在检测网卡信息..", "正在检测管理权限...",
};
inline const std::vector<std::int64_t> kHardwareBars = {12, 25, 37, 50, 62, 75, 87, 100};

inline std::vector<std::int64_t> first(const std::vector<std::int64_t>& all, std::size_t n) {
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)};
}

inline constexpr const char* kPending = "check_pending.png";
inline constexpr const char* kRunning = "check_running.gif";
inline constexpr const char* kFailed = "check_failed.png";
inline constexpr const char* kPassed = "check_passed.png";
inline constexpr std::int64_t kGrey = 0x808080;
inline constexpr std::int64_t kRed = 255;

}  // namespace korvane::checks
