/*
 * Declares the modal system-backup confirmation dialog: two labels, two buttons, and an event
 * table for its created, close and click events. On creation show_system_backup_target runs. 按钮1
 * confirms the backup and 按钮2 cancels it. Closing by the close box or Esc first asks
 * may_close_outside_set_up.
 */
#include "forms/system_backup_confirm_window.h"

#include "forms/dialog_controls.h"
#include "reinstall/restart_setup.h"
#include "reinstall/system_backup.h"

namespace korvane::forms::system_backup_confirm_window {
namespace {

namespace dc = dialog_controls;

// 标签1 is created with no text.
const ui::ControlTemplate kControls[] = {
    dc::label(标签1, "标签1", {19, 16, 352, 32}, ""),
    dc::label(标签2, "标签2", {16, 64, 352, 32}, "【确定】 重启自动备份       【取消】 撤销本次操作"),
    dc::button(按钮1, "按钮1", {56, 112, 96, 32}, "确定"),
    dc::button(按钮2, "按钮2", {208, 112, 96, 32}, "取消"),
};

// Modal: load_window returns only once this dialog has closed, and its created handler has run by
// then.
const ui::WindowTemplate kTemplate{
    .id = kWindow,
    .title = "系统备份",
    .width = 380,
    .height = 177,
    .modal = true,
    .controls = kControls,
    .esc_closes = true,
};

using app::handler;
using ui::Event;

const app::EventBinding kBindings[] = {
    {window, Event::may_close, handler<&reinstall::may_close_outside_set_up>()},
    {window, Event::created, handler<&reinstall::show_system_backup_target>()},
    {按钮1, Event::clicked, handler<&reinstall::confirm_system_backup>()},
    {按钮2, Event::clicked, handler<&reinstall::cancel_system_backup>()},
};

}  // namespace

const ui::WindowTemplate& window_template() { return kTemplate; }
std::span<const app::EventBinding> bindings() { return kBindings; }

}  // namespace korvane::forms::system_backup_confirm_window
