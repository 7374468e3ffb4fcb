#pragma once
// MainWindow: the skinned main window with its seven pages and the tray menu.
#include <span>

#include "app/handler_binding.h"
#include "platform/ui_types.h"

namespace korvane::forms::main_window {

using ui::Control;
inline constexpr ui::WindowId kWindow = ui::WindowId::MainWindow;
inline constexpr Control window = ui::window_of(kWindow);

// Controls outside the page holder.
inline constexpr Control 窗口EX1{kWindow, 0x16000001};
inline constexpr Control 图片按钮EX2{kWindow, 0x16000002};
inline constexpr Control 图片按钮EX3{kWindow, 0x16000003};
inline constexpr Control 图片按钮EX4{kWindow, 0x16000004};
inline constexpr Control 图片按钮EX5{kWindow, 0x16000005};
inline constexpr Control 图片按钮EX13{kWindow, 0x1600000D};
inline constexpr Control 选择夹EX1{kWindow, 0x16000010};
inline constexpr Control 标签EX35{kWindow, 0x16000023};
inline constexpr Control 标签EX36{kWindow, 0x16000024};
inline constexpr Control 标签EX37{kWindow, 0x16000025};
inline constexpr Control 标签EX38{kWindow, 0x16000026};
inline constexpr Control 时钟1{kWindow, 0x16000030};
inline constexpr Control 气球提示框4{kWindow, 0x16000031};

// tray_menu: its top-level item and the three items under it.
inline constexpr Control tray_menu{kWindow, 0x26000001};
inline constexpr Control show_main_window_item{kWindow, 0x26000002};
inline constexpr Control official_site_item{kWindow, 0x26000003};
inline constexpr Control exit_program_item{kWindow, 0x26000004};

const ui::WindowTemplate& window_template();
std::span<const app::EventBinding> bindings();

}  // namespace korvane::forms::main_window
