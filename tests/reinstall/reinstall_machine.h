#pragma once
// A machine ready for a set-up before a restart: Windows on C:, the program in
// its folder, and a build that carries every boot file.
#include <iconv.h>

#include <fstream>
#include <sstream>

#include "fakes/fake_machine.h"
#include "platform/text_codec.h"

namespace korvane::reinstall {

inline std::string carried_menu_lst() {
  std::ifstream in(KORVANE_RESOURCES_DIR "/menu.lst", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// GBK through glibc's iconv; false when a character has no GBK form.
class IconvGbk : public platform::TextCodec {
 public:
  bool gbk_to_utf8(std::string_view gbk, std::string& out) const override { return convert("UTF-8", "GBK", gbk, out); }
  bool utf8_to_gbk(std::string_view utf8, std::string& out) const override { return convert("GBK", "UTF-8", utf8, out); }

 private:
  static bool convert(const char* to, const char* from, std::string_view in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    std::string buffer(in.size() * 4 + 4, '\0');
    char* source = const_cast<char*>(in.data());
    std::size_t source_left = in.size();
    char* target = buffer.data();
    std::size_t target_left = buffer.size();
    const bool ok = iconv(cd, &source, &source_left, &target, &target_left) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    out.assign(buffer.data(), buffer.size() - target_left);
    return ok;
  }
};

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
  IconvGbk gbk;
};

}  // namespace korvane::reinstall
