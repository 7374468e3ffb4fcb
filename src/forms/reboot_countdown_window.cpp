/*
 * Declares the modal restart-countdown dialog as data: a control list, a window template, and a
 * table that routes its window, timer and button events to reinstall handlers. The runtime builds
 * the window from window_template() and delivers events through bindings(). The created event
 * starts the countdown, and each tick of 时钟1 advances it. 按钮1 installs at once, and 按钮2 cancels
 * the task.
 */
#include "forms/reboot_countdown_window.h"

#include "forms/dialog_controls.h"
#include "reinstall/reboot_countdown.h"
#include "reinstall/restart_setup.h"

namespace korvane::forms::reboot_countdown_window {
namespace {

namespace dc = dialog_controls;

const ui::ControlTemplate kControls[] = {
    dc::label(标签1, "标签1", {24, 16, 344, 56},
              "一键重装系统已部署完成，系统重启后马上进入自动重装界\r\n\r\n面。点击 “取消” 按钮将会撤销本次重装任务。"),
    dc::button(按钮1, "按钮1", {40, 80, 104, 32}, "立即重装"),
    dc::button(按钮2, "按钮2", {184, 80, 104, 32}, "取消"),
    dc::timer(时钟1, "时钟1"),
};

// Modal, so load_window returns only after the dialog has closed. Esc closes it like the close
// box, so it also passes through may_close.
const ui::WindowTemplate kTemplate{
    .id = kWindow,
    .title = "系统即将重新启动",
    .width = 371,
    .height = 159,
    .modal = true,
    .controls = kControls,
    .esc_closes = true,
};

using app::handler;
using ui::Event;

// The close box and Esc close the window without installing, except while
// the install's set-up runs.
const app::EventBinding kBindings[] = {
    {window, Event::may_close, handler<&reinstall::may_close_outside_set_up>()},
    {window, Event::created, handler<&reinstall::start_countdown>()},
    {时钟1, Event::timer_tick, handler<&reinstall::countdown_tick>()},
    {按钮1, Event::clicked, handler<&reinstall::confirm_install_now>()},
    {按钮2, Event::clicked, handler<&reinstall::cancel_countdown>()},
};

}  // namespace

const ui::WindowTemplate& window_template() { return kTemplate; }
std::span<const app::EventBinding> bindings() { return kBindings; }

}  // namespace korvane::forms::reboot_countdown_window
