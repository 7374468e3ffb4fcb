/*
 * Names each control of the data-restore dialog as a Control constant that pairs kWindow with a
 * banded id from control_ids. This lets the template and the handlers refer to the same ids.
 */
#pragma once
// DataRestoreWindow: copies the backed-up folders back on a worker thread.
#include <span>

#include "app/handler_binding.h"
#include "forms/control_ids.h"
#include "platform/ui_types.h"

namespace korvane::forms::data_restore_window {

using ui::Control;
inline constexpr ui::WindowId kWindow = ui::WindowId::DataRestoreWindow;
inline constexpr Control window = ui::window_of(kWindow);

namespace id = control_ids;
// Each kind keeps its own band, so number 1 gives 0x16010001 here, 0x16012001 for 选择框1 and
// 0x16013001 for 图片框1.
inline constexpr Control 标签1{kWindow, id::label(1)};
inline constexpr Control 标签2{kWindow, id::label(2)};
inline constexpr Control 图片框1{kWindow, id::picture_box(1)};
inline constexpr Control 选择框1{kWindow, id::check_box(1)};
inline constexpr Control 图片框3{kWindow, id::picture_box(3)};
inline constexpr Control 选择框2{kWindow, id::check_box(2)};
inline constexpr Control 图片框2{kWindow, id::picture_box(2)};
inline constexpr Control 选择框3{kWindow, id::check_box(3)};
inline constexpr Control 进度条1{kWindow, id::progress_bar(1)};
inline constexpr Control 透明标签1{kWindow, id::trans_label(1)};
inline constexpr Control 透明标签2{kWindow, id::trans_label(2)};
inline constexpr Control 按钮1{kWindow, id::button(1)};

const ui::WindowTemplate& window_template();
std::span<const app::EventBinding> bindings();

}  // namespace korvane::forms::data_restore_window
