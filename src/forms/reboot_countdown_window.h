/*
 * Names the countdown window and each of its controls as compile-time Control values, so that the
 * template and the bindings refer to the same ids.
 */
#pragma once
// RebootCountdownWindow: the 30-second countdown before the restart into the
// reinstall.
#include <span>

#include "app/handler_binding.h"
#include "forms/control_ids.h"
#include "platform/ui_types.h"

namespace korvane::forms::reboot_countdown_window {

using ui::Control;
inline constexpr ui::WindowId kWindow = ui::WindowId::RebootCountdownWindow;
// The Control that stands for the window itself; window-level events such as created and may_close
// are bound to it.
inline constexpr Control window = ui::window_of(kWindow);

// Ids count within their kind, so 按钮1 and 按钮2 are buttons 1 and 2 of this window, apart from 标签1
// and 时钟1.
inline constexpr Control 标签1{kWindow, control_ids::label(1)};
inline constexpr Control 按钮1{kWindow, control_ids::button(1)};
inline constexpr Control 按钮2{kWindow, control_ids::button(2)};
inline constexpr Control 时钟1{kWindow, control_ids::timer(1)};

const ui::WindowTemplate& window_template();
std::span<const app::EventBinding> bindings();

}  // namespace korvane::forms::reboot_countdown_window
