#pragma once
// The whole program on the simulated machine: Windows 7 on C: (partition 1),
// the working root E:\tesmo (partition 5), a catalogue with two images, and a
// build that carries every boot file.
#include <gtest/gtest.h>

#include <functional>

#include "app/navigation.h"
#include "app/start.h"
#include "forms/main_window.h"
#include "reinstall_machine.h"

namespace korvane::reinstall {

class RunningProgram : public testing::Test {
 protected:
  RunningProgram() {
    m.drives.set_free_gib('E', 40);
    m.volumes.set_drive('C', 0, 1);
    m.volumes.set_drive('E', 0, 5);
    std::string catalogue;
    m.codec.utf8_to_gbk(
        "[list]\r\nlist=win7|win10|bare\r\n[win7]\r\nname=Windows 7 旗舰版\r\nhttp=http://host/win7.gho\r\n"
        "[win10]\r\nname=Windows 10\r\nhttp=http://host/win10.gho\r\n[bare]\r\nReference=没有名称和地址\r\n",
        catalogue);
    m.files.add("E:\\tesmo");
    m.files.add_file("E:\\tesmo\\config.ini", catalogue);
  }

  // Starts the program; `script` runs inside its message loop at 100 ms with
  // the catalogue's list shown, and MainWindow is closed after it.
  void run(std::function<void()> script) {
    m.ui.at(100, [this, script] {
      m.app.state.catalog_sections = {"win7", "win10", "bare"};
      show_image_list();
      script();
      if (m.ui.is_open(forms::main_window::kWindow)) m.ui.request_close(forms::main_window::kWindow);
    });
    try {
      app::start_program(m.app);
    } catch (const fakes::ProgramEnded&) {
    }
  }

  // The page of the catalogue's list, whose buttons start an install.
  void show_image_list() { app::select_page(m.app, app::MainPage::ImageListPage); }

  // Windows XP, which takes its boot entry through boot.ini.
  void use_windows_xp() {
    platform::WindowsFacts xp = *m.windows_version.facts;
    xp.major = xp.true_major = 5;
    xp.minor = xp.true_minor = 1;
    xp.build = 2600;
    xp.true_build = 0xF0000000u | 2600;
    xp.service_pack = "Service Pack 3";
    xp.product_info = 0;
    m.windows_version.facts = xp;
    m.windows_version.reported = (2600u << 16) | (1u << 8) | 5u;
  }

  ReinstallMachine m;
  app::App& app = m.app;
};

}  // namespace korvane::reinstall
