#include "reinstall/restart_setup.h"

#include <string>

#include "reinstall/boot_entry.h"
#include "reinstall/boot_files.h"
#include "reinstall/boot_payload.h"
#include "reinstall/ghost_line_refusals.h"
#include "reinstall/ghost_lines.h"
#include "reinstall/reboot.h"
#include "sysinfo/os_codes.h"

namespace korvane::reinstall {
namespace {

constexpr std::string_view kNoRestart = "，本次操作已取消，系统不会重启！";

// Clears the flag however the set-up ends.
struct RunningFlag {
  explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~RunningFlag() { flag_ = false; }
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;

 private:
  bool& flag_;
};

void fail_step(app::App& app, std::string_view what) {
  const std::string batch = ghost_batch_path(app.ports.shell);
  app.ports.files.set_file_attributes(batch, platform::file_attribute::archive);
  app.ports.files.delete_file(batch);
  refused_with_box(app, std::string(what) + std::string(kNoRestart));
}

}  // namespace

bool may_close_outside_set_up(app::App& app) { return !app.state.restart_setup_running; }

bool refused_without_boot_payload(app::App& app) {
  return refused_with_box(app, boot_payload_refusal(app.ports.resources));
}

bool set_up_restart(app::App& app, std::string_view ghost_line) {
  if (app.state.restart_setup_running || refused_without_boot_payload(app)) return false;
  const RunningFlag running(app.state.restart_setup_running);

  // One decision for grldr.mbr and the entry, so that it never starts a loader left unwritten.
  const sysinfo::BootEntryRoad road = sysinfo::boot_entry_road(app.ports.windows_version, app.ports.registry);
  // boot.ini carries the entry's title in GBK, which a Windows without code
  // page 936 gives only for plain ASCII: said before anything is written.
  std::string gbk_title;
  if (road == sysinfo::BootEntryRoad::boot_ini &&
      !app.ports.codec.utf8_to_gbk(app.state.boot_entry_title, gbk_title)) {
    refused_with_box(app, kNoGbkRefusal);
    return false;
  }
  if (!write_boot_files(app, road)) {
    fail_step(app, "写入引导文件失败");
    return false;
  }
  if (!write_ghost_batch(app, ghost_line)) {
    fail_step(app, "写入" + ghost_batch_path(app.ports.shell) + "失败");
    return false;
  }
  const bool entry_made = road == sysinfo::BootEntryRoad::bcdedit ? add_bcd_boot_entry(app) : add_boot_ini_entry(app);
  if (!entry_made) {
    fail_step(app, "添加启动项失败");
    return false;
  }
  reboot_now(app);
  return true;
}

}  // namespace korvane::reinstall
