#include "reinstall/system_restore.h"

#include "app/start.h"
#include "forms/system_restore_window.h"
#include "reinstall/ghost_line_refusals.h"
#include "reinstall/ghost_lines.h"
#include "reinstall/restart_setup.h"

namespace korvane::reinstall {
namespace {

namespace rw = forms::system_restore_window;
using ui::Property;

constexpr std::int64_t kRed = 255;
constexpr const char* kNotOnLocalPartition = "镜像所在的位置不是本机硬盘的分区，请把镜像放到本机硬盘后重试！";

bool fits_batch_line(unsigned char byte) {
  static constexpr std::string_view kSpecial = ",;=%&|<>^\"";
  return byte > 0x20 && byte < 0x7F && kSpecial.find(static_cast<char>(byte)) == std::string_view::npos;
}

// "X:\" and a tail without another colon: Ghost's source is the drive's
// partition followed by the tail, so a bare drive ("E:"), a path relative to
// a drive's current folder ("E:x.gho") or a stream ("E:\x.gho:s") would name
// something else than the file chosen.
bool is_full_drive_path(std::string_view path) {
  const auto letter = static_cast<unsigned char>(path.empty() ? 0 : path.front());
  return path.size() >= 3 && ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) &&
         path[1] == ':' && path[2] == '\\' && path.find(':', 3) == std::string_view::npos;
}

}  // namespace

void open_system_restore_window(app::App& app) {
  app.ports.ui.load_window(rw::window_template(), app::event_sink_for(app, rw::bindings()));
}

void show_restore_image(app::App& app) {
  auto& ui = app.ports.ui;
  const std::string image = system_backup_image(app);
  if (app.ports.files.file_exists(image)) {
    ui.write_property(rw::编辑框1, Property::caption, image);
    return;
  }
  ui.write_property(rw::编辑框1, Property::text_colour, kRed);
  ui.write_property(rw::按钮2, Property::disabled, 1);
  ui.write_property(rw::编辑框1, Property::caption, std::string("未发现备份系统，请备份系统后使用！"));
}

void browse_restore_image(app::App& app) {
  auto& ui = app.ports.ui;
  const std::string chosen = ui.open_file_dialog(rw::通用对话框1, app.state.working_root);
  if (chosen.empty()) {
    ui.write_property(rw::按钮2, Property::disabled, 1);
    return;
  }
  ui.write_property(rw::编辑框1, Property::caption, chosen);
  ui.write_property(rw::按钮2, Property::disabled, 0);
}

void confirm_system_restore(app::App& app) {
  const ui::PropertyValue path = app.ports.ui.read_property(rw::编辑框1, Property::caption);
  if (!std::holds_alternative<std::string>(path) || std::get<std::string>(path).empty()) return;
  restore_from_image(app, std::get<std::string>(path));
}

std::string restore_image_path_refusal(app::App& app, std::string_view image_path) {
  if (!is_full_drive_path(image_path)) return kNotOnLocalPartition;
  for (char c : image_path) {
    if (!fits_batch_line(static_cast<unsigned char>(c)))
      return "镜像路径中不能有空格、中文或 , ; = % & | < > ^ \" 等符号，请把镜像放到其他路径后重试！";
  }
  if (std::string refusal = system_partition_refusal(app); !refusal.empty()) return refusal;
  // A CD or a volume Windows gives no partition number for has no place in the line.
  if (!is_addressable_partition(app.ports.volumes, image_path)) return kNotOnLocalPartition;
  return dos_line_refusal(app.ports.codec, ghost_file_restore_line(app, image_path),
                          "镜像路径太长，请把镜像放到较短的路径后重试！");
}

void restore_from_image(app::App& app, const std::string& image_path) {
  if (app.state.restart_setup_running) return;
  if (refused_with_box(app, restore_image_path_refusal(app, image_path))) return;
  set_up_restart(app, ghost_file_restore_line(app, image_path));
}

}  // namespace korvane::reinstall
