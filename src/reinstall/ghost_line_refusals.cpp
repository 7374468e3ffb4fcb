/*
 * Decides whether an install or a backup may start, returning the first refusal message or an
 * empty string. The partition checks rest on is_addressable_partition, which needs a disk number
 * and a partition number of at least 1. refused_with_box shows any refusal and reports whether
 * there was one.
 */
#include "reinstall/ghost_line_refusals.h"

#include "reinstall/ghost_lines.h"
#include "sysinfo/machine_facts.h"

namespace korvane::reinstall {
namespace {

// The image's partition is the working root's for the install and the backup.
std::string working_root_refusal(app::App& app) {
  if (is_addressable_partition(app.ports.volumes, app.state.working_root)) return {};
  return "镜像的存放位置" + app.state.working_root + "不是本机硬盘的分区，本次操作已取消！";
}

}  // namespace

bool is_addressable_partition(platform::Volumes& volumes, std::string_view path) {
  return drive_disk_number(volumes, path) >= 1 && drive_partition_number(volumes, path) >= 1;
}

std::string dos_line_refusal(const platform::TextCodec& codec, std::string_view line, std::string_view too_long) {
  std::string gbk;
  if (!codec.utf8_to_gbk(line, gbk)) return std::string(kNoGbkRefusal);
  // The length is measured after GBK encoding, the form the DOS side reads, so a Chinese character
  // counts as two bytes. A line that cannot be encoded at all gets the fixed refusal instead.
  return gbk.size() > kMaxDosLine ? std::string(too_long) : std::string();
}

std::string system_partition_refusal(app::App& app) {
  if (is_addressable_partition(app.ports.volumes, sysinfo::system_drive_root(app.ports.shell))) return {};
  return "无法识别系统盘所在的硬盘分区，本次操作已取消！";
}

std::string catalog_install_refusal(app::App& app, std::string_view section) {
  // The order is system partition, then working root, then the restore line's length. The first
  // refusal that is not empty is returned.
  if (std::string refusal = system_partition_refusal(app); !refusal.empty()) return refusal;
  if (std::string refusal = working_root_refusal(app); !refusal.empty()) return refusal;
  return dos_line_refusal(app.ports.codec, catalog_restore_line(app, section),
                          "此系统的镜像名称太长，无法安装，请选择其他系统！");
}

std::string system_backup_refusal(app::App& app) {
  if (std::string refusal = system_partition_refusal(app); !refusal.empty()) return refusal;
  return working_root_refusal(app);
}

bool refused_with_box(app::App& app, std::string_view refusal) {
  // Returns true only when a refusal was shown, so a caller can stop at once on true.
  if (!refusal.empty()) app.ports.ui.message_box(refusal, "信息：", ui::MessageBoxStyle::ok);
  return !refusal.empty();
}

}  // namespace korvane::reinstall
