#pragma once
// A machine ready for a set-up before a restart: Windows on C:, the program in
// its folder, and a build that carries every boot file.
#include <fstream>
#include <sstream>

#include "fakes/fake_machine.h"

namespace korvane::reinstall {

inline std::string carried_menu_lst() {
  std::ifstream in(KORVANE_RESOURCES_DIR "/menu.lst", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct ReinstallMachine : fakes::FakeMachine {
  ReinstallMachine() {
    shell.folders[platform::SpecialFolder::windows] = "C:\\Windows\\";
    shell.folders[platform::SpecialFolder::system] = "C:\\Windows\\system32\\";
    files.add("C:\\Program Files");
    files.add("C:\\Program Files\\Korvane");
    resources.files["rdos.ima"] = "RDOS-IMAGE";
    resources.files["grldr"] = "GRLDR";
    resources.files["grldr.mbr"] = "GRLDR-MBR";
    resources.files["menu.lst"] = carried_menu_lst();
    app.state.boot_entry_title = "Korvane一键装机";
  }
};

}  // namespace korvane::reinstall
