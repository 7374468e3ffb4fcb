// Not a test: the time from the start of a catalogue load to a filled list,
// for catalogues of several sizes, on the simulated machine (parsing, GBK
// decoding, the list's rows; no network, no painting). tools/bench-catalog
// runs it beside the same load on Windows.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/start.h"
#include "catalog/image_catalog.h"
#include "fakes/fake_machine.h"
#include "forms/main_window.h"

namespace {

using namespace korvane;
namespace mw = forms::main_window;

std::string catalogue(int entries) {
  std::string list, sections;
  for (int i = 1; i <= entries; ++i) {
    const std::string name = "demo" + std::to_string(i);
    list += (i > 1 ? "|" : "") + name;
    sections += "[" + name + "]\r\nReference=第 " + std::to_string(i) + " 个演示镜像\r\nname=演示系统 " +
                std::to_string(i) + " 号\r\nDate=更新日期：2025-01-01\r\nVolume=演示镜像\r\nhttp=http://127.0.0.1:8808/images/" +
                name + ".gho\r\n\r\n";
  }
  return "[list]\r\nlist=" + list + "\r\n\r\n" + sections;
}

double fill_ms(int entries, int rounds) {
  fakes::FakeMachine m;
  m.drives.set_free_gib('E', 40);
  app::init_globals(m.app);
  m.ui.load_window(mw::window_template(), app::event_sink_for(m.app, mw::bindings()));
  std::string gbk;
  m.codec.utf8_to_gbk(catalogue(entries), gbk);
  m.http.responses["/config.txt"] = {.body = gbk};

  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) catalog::load_image_catalog(m.app);
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  if (m.ui.list(mw::超级列表框EX1).rows.size() != static_cast<std::size_t>(entries)) {
    std::fprintf(stderr, "the list has %zu rows, not %d\n", m.ui.list(mw::超级列表框EX1).rows.size(), entries);
    std::exit(1);
  }
  return elapsed.count() / rounds;
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("%-34s %10s %12s\n", "catalogue load to a filled list", "entries", "ms per load");
  for (int i = 1; i < argc; ++i) {
    const int entries = std::atoi(argv[i]);
    const int rounds = entries <= 100 ? 200 : 5;
    std::printf("%-34s %10d %12.2f\n", "native (simulated machine)", entries, fill_ms(entries, rounds));
  }
  return 0;
}
