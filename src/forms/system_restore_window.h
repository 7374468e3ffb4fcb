/*
 * Gives the restore window and its six controls fixed Control values, each pairing kWindow with an
 * index within its kind, so that the template and the bindings name the same controls.
 */
#pragma once
// SystemRestoreWindow: chooses the Ghost image to restore onto the system
// partition.
#include <span>

#include "app/handler_binding.h"
#include "forms/control_ids.h"
#include "platform/ui_types.h"

namespace korvane::forms::system_restore_window {

using ui::Control;
inline constexpr ui::WindowId kWindow = ui::WindowId::SystemRestoreWindow;
// Window-level events such as created and may_close are bound to this Control.
inline constexpr Control window = ui::window_of(kWindow);

inline constexpr Control 标签1{kWindow, control_ids::label(1)};
inline constexpr Control 编辑框1{kWindow, control_ids::edit_box(1)};
inline constexpr Control 按钮1{kWindow, control_ids::button(1)};
inline constexpr Control 标签2{kWindow, control_ids::label(2)};
inline constexpr Control 按钮2{kWindow, control_ids::button(2)};
// File dialogs count in their own kind, so this is file dialog 1 of the window, apart from the
// labels and buttons.
inline constexpr Control 通用对话框1{kWindow, control_ids::file_dialog(1)};

const ui::WindowTemplate& window_template();
std::span<const app::EventBinding> bindings();

}  // namespace korvane::forms::system_restore_window
