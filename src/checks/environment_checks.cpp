/*
 * Runs the check page's three rows as a chain: each function calls the next only when its row
 * passes. A refusal anywhere stops the rest and leaves the later rows pending. The hardware row
 * marks the program busy. The network row's pass, or a refusal, makes it idle again, and only a
 * full pass enables 图片按钮EX6 once more.
 */
#include "checks/environment_checks.h"

#include <string>

#include "app/navigation.h"
#include "checks/check_rows.h"
#include "engine/engine_files.h"
#include "forms/main_window.h"

namespace korvane::checks {
namespace mw = forms::main_window;
using ui::Property;

namespace {

constexpr CheckRow kHardwareRow{mw::标签EX1, mw::进度条EX1, mw::图片框EX3};
constexpr CheckRow kSoftwareRow{mw::标签EX2, mw::进度条EX2, mw::图片框EX4};
constexpr CheckRow kNetworkRow{mw::标签EX3, mw::进度条EX3, mw::图片框EX5};
constexpr CheckRow kRows[] = {kHardwareRow, kSoftwareRow, kNetworkRow};
constexpr SystemInfoPanel kPanel{mw::标签EX4, mw::标签EX6, mw::标签EX5, mw::标签EX7, mw::标签EX8};

constexpr std::string_view kNetworkStepCaptions[] = {
    "正在检测DNS设置..",     "正在检测WAN连接状态..",     "正在检测网关连接状态..",
    "正在检测网站连接状态..", "正在初始化迅雷云加速模块..", "正在检测internet连接..",
};
constexpr int kEngineStartStep = 5;
constexpr int kBarStepsPerFile = 8;

// With no backslash, npos + 1 wraps to 0 and the whole path is kept; C:\a\b.dll gives b.dll.
std::string file_name_of(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

}  // namespace

void start_environment_checks(app::App& app) {
  if (!app::may_start_work(app)) return;
  app::select_page(app, app::MainPage::EnvironmentCheckPage);
  reset_rows(app, kRows);
  app.ports.ui.write_property(mw::图片按钮EX6, Property::disabled, 1);
  check_hardware(app);
}

void check_hardware(app::App& app) {
  if (check_hardware_row(app, {kHardwareRow, kPanel, true})) check_engine_components(app);
}

void check_engine_components(app::App& app) {
  show_icon(app, kSoftwareRow, CheckStatusIcon::Running);
  const std::vector<engine::EngineFile>& files = engine::engine_file_list();
  const auto count = static_cast<std::int64_t>(files.size());
  wait_ms(app, 100);

  for (std::int64_t i = 1; i <= count; ++i) {
    // Each file is looked for where the engine-file writer puts it.
    const engine::EngineFile& file = files[static_cast<std::size_t>(i - 1)];
    const std::string name = file_name_of(file.path);
    if (!app.ports.files.file_exists(file.path)) {
      refuse(app, kSoftwareRow, "缺少组件" + name + ",请重启软件！");
      return;
    }
    show_caption(app, kSoftwareRow, "云加速组件" + name);
    for (int k = 0; k < kBarStepsPerFile; ++k) {
      wait_ms(app, 25);
      // Every wait writes the same position i * 100 / count, so with three files the bar goes 33,
      // 66, 100. An empty list skips the loop and the row passes at once.
      show_bar(app, kSoftwareRow, i * 100 / count);
    }
  }
  show_icon(app, kSoftwareRow, CheckStatusIcon::Passed);
  show_caption(app, kSoftwareRow, "软件检测已通过.");
  check_network(app);
}

void check_network(app::App& app) {
  show_icon(app, kNetworkRow, CheckStatusIcon::Running);
  const auto steps = static_cast<std::int64_t>(std::size(kNetworkStepCaptions));
  for (std::int64_t step = 1; step <= steps; ++step) {
    wait_ms(app, 100);
    show_caption(app, kNetworkRow, kNetworkStepCaptions[step - 1]);
    // The engine is started only at the fifth caption; a zero result refuses, and the button stays
    // disabled.
    if (step == kEngineStartStep && app.state.download_engine->init() == 0) {
      refuse(app, kNetworkRow, "初始化云加速组件失败！重启软件重试!");
      return;
    }
    // Six steps give 16, 33, 50, 66, 83 and 100.
    show_bar(app, kNetworkRow, step * 100 / steps);
  }
  show_icon(app, kNetworkRow, CheckStatusIcon::Passed);
  show_caption(app, kNetworkRow, "网络连接正常.");
  app.ports.ui.write_property(mw::图片按钮EX6, Property::disabled, 0);
  app.state.busy_state = app::BusyState::Idle;
}

}  // namespace korvane::checks
