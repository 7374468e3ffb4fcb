/*
 * Declares the modal restore dialog: a read-only path box, a browse button, a hidden file dialog
 * for .gho images, a note and the restore button. On creation show_restore_image runs, 按钮1 runs
 * browse_restore_image and 按钮2 runs confirm_system_restore. Closing goes through
 * may_close_outside_set_up.
 */
#include "forms/system_restore_window.h"

#include "forms/dialog_controls.h"
#include "reinstall/restart_setup.h"
#include "reinstall/system_restore.h"

namespace korvane::forms::system_restore_window {
namespace {

namespace dc = dialog_controls;

// The edit box shows a path the user picks through the file dialog only.
constexpr ui::ControlTemplate path_box() {
  ui::ControlTemplate t = dc::plain(编辑框1, "编辑框1", ui::ControlKind::EditBox, {32, 40, 280, 24});
  // Disabled so that no path can be typed in, while it keeps its tab stop.
  t.disabled = true;
  t.tab_stop = true;
  return t;
}

constexpr ui::ControlTemplate image_dialog() {
  // A zero rectangle and visible set to false: the control only provides the open-file dialog.
  // open_file_dialog shows it on demand and, on cancel, gives back the last file chosen while this
  // window is open.
  ui::ControlTemplate t = dc::plain(通用对话框1, "通用对话框1", ui::ControlKind::FileDialog, {0, 0, 0, 0});
  t.visible = false;
  // Only .gho files are offered in the dialog.
  t.filter = "(GHO文件)*.gho|*.gho";
  return t;
}

const ui::ControlTemplate kControls[] = {
    dc::label(标签1, "标签1", {33, 8, 280, 24}, "系统镜像所在的路径"),
    path_box(),
    dc::button(按钮1, "按钮1", {320, 40, 56, 24}, "浏览"),
    dc::label(标签2, "标签2", {33, 72, 360, 32}, "*如无特殊要求，默认即可。路径中请不要有空格或者中文。"),
    dc::button(按钮2, "按钮2", {109, 113, 128, 32}, "立即还原"),
    image_dialog(),
};

// Modal, so load_window returns only once the user has closed the window.
const ui::WindowTemplate kTemplate{
    .id = kWindow,
    .title = "还原系统",
    .width = 400,
    .height = 191,
    .modal = true,
    .controls = kControls,
    .esc_closes = true,
};

using app::handler;
using ui::Event;

const app::EventBinding kBindings[] = {
    {window, Event::may_close, handler<&reinstall::may_close_outside_set_up>()},
    {window, Event::created, handler<&reinstall::show_restore_image>()},
    {按钮1, Event::clicked, handler<&reinstall::browse_restore_image>()},
    {按钮2, Event::clicked, handler<&reinstall::confirm_system_restore>()},
};

}  // namespace

const ui::WindowTemplate& window_template() { return kTemplate; }
std::span<const app::EventBinding> bindings() { return kBindings; }

}  // namespace korvane::forms::system_restore_window
