#include "forms/main_window.h"

#include "app/close.h"
#include "app/main_window_setup.h"
#include "app/navigation.h"
#include "korvane_build_settings.h"

namespace korvane::forms::main_window {
namespace {

using app::handler;
using ui::ControlKind;
using ui::Event;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr ui::FontSpec kFooterFont{"宋体", 12};

// The footer's group label carries the build's group number.
const std::string kGroupCaption = std::string("QQ交流群:") + build_settings::group_number;

const ui::ControlTemplate kControls[] = {
    {.control = 窗口EX1, .name = "窗口EX1", .kind = ControlKind::WindowEx, .left = 0, .top = 0, .width = 888, .height = 628,
     .picture = "main_background.jpg"},
    {.control = 图片按钮EX2, .name = "图片按钮EX2", .kind = ControlKind::ImagebuttonEx, .left = 146, .top = 125, .width = 106, .height = 52,
     .picture = "nav_official.png", .pressed_picture = "nav_official_pressed.png"},
    {.control = 图片按钮EX3, .name = "图片按钮EX3", .kind = ControlKind::ImagebuttonEx, .left = 250, .top = 125, .width = 161, .height = 52,
     .picture = "nav_reinstall.png", .pressed_picture = "nav_reinstall_pressed.png"},
    {.control = 图片按钮EX4, .name = "图片按钮EX4", .kind = ControlKind::ImagebuttonEx, .left = 410, .top = 125, .width = 161, .height = 52,
     .picture = "nav_backup_restore.png", .pressed_picture = "nav_backup_restore_pressed.png"},
    {.control = 图片按钮EX5, .name = "图片按钮EX5", .kind = ControlKind::ImagebuttonEx, .left = 570, .top = 125, .width = 161, .height = 52,
     .picture = "nav_software.png", .pressed_picture = "nav_software_pressed.png"},
    {.control = 图片按钮EX13, .name = "图片按钮EX13", .kind = ControlKind::ImagebuttonEx, .left = 819, .top = 111, .width = 53, .height = 60,
     .picture = "nav_help.png", .pressed_picture = "nav_help_pressed.png"},
    {.control = 选择夹EX1, .name = "选择夹EX1", .kind = ControlKind::SelectthefolderEx, .left = 4, .top = 192, .width = 880, .height = 452,
     .value = 1},
    {.control = 标签EX35, .name = "标签EX35", .kind = ControlKind::LabelEx, .left = 30, .top = 655, .width = 98, .height = 24,
     .caption = "版本：", .font = kFooterFont, .text_colour = kWhite},
    {.control = 标签EX36, .name = "标签EX36", .kind = ControlKind::LabelEx, .left = 562, .top = 655, .width = 126, .height = 24,
     .caption = kGroupCaption.c_str(), .font = kFooterFont, .text_colour = kWhite},
    {.control = 标签EX37, .name = "标签EX37", .kind = ControlKind::LabelEx, .left = 728, .top = 655, .width = 64, .height = 24,
     .caption = "一键分享", .font = kFooterFont, .text_colour = kWhite},
    {.control = 标签EX38, .name = "标签EX38", .kind = ControlKind::LabelEx, .left = 825, .top = 655, .width = 56, .height = 24,
     .caption = "新手教程", .font = kFooterFont, .text_colour = kWhite},
    {.control = 时钟1, .name = "时钟1", .kind = ControlKind::Timer, .left = 728, .top = 104, .width = 48, .height = 32,
     .visible = false, .interval = 0},
    {.control = 气球提示框4, .name = "气球提示框4", .kind = ControlKind::BalloonTip, .left = 760, .top = 56, .width = 29, .height = 24,
     .visible = false},
    {.control = tray_menu, .name = "Korvane一键装机", .kind = ControlKind::MenuItem, .caption = "Korvane一键装机"},
    {.control = show_main_window_item, .name = "显示主界面", .kind = ControlKind::MenuItem, .caption = "显示主界面",
     .value = static_cast<std::int32_t>(tray_menu.id)},
    {.control = official_site_item, .name = "访问Korvane一键装机官网", .kind = ControlKind::MenuItem,
     .caption = "访问Korvane一键装机官网", .value = static_cast<std::int32_t>(tray_menu.id)},
    {.control = exit_program_item, .name = "退出程序", .kind = ControlKind::MenuItem, .caption = "退出程序",
     .value = static_cast<std::int32_t>(tray_menu.id)},
};

const ui::WindowTemplate kTemplate{
    .id = kWindow,
    .title = "Korvane一键重装系统",
    .width = 888,
    .height = 682,
    .skinned = true,
    .modal = false,
    .icon = "korvane.ico",
    .controls = kControls,
};

const app::EventBinding kBindings[] = {
    {window, Event::created, handler<&app::init_main_window>()},
    {window, Event::may_close, handler<&app::confirm_close>()},
    {window, Event::destroyed, handler<&app::exit_cleanup>()},
    {window, Event::tray_icon_event, handler<&app::handle_tray_icon>()},
    {窗口EX1, Event::caption_button_clicked, handler<&app::hide_to_tray>()},
    {图片按钮EX2, Event::clicked, handler<&app::open_official_site>()},
    {图片按钮EX3, Event::clicked, handler<&app::show_home_page>()},
    {图片按钮EX5, Event::clicked, handler<&app::open_software_page>()},
    {图片按钮EX13, Event::clicked, handler<&app::open_guide_page>()},
    {标签EX37, Event::label_released, handler<&app::open_share_page>()},
    {标签EX38, Event::label_released, handler<&app::open_guide_page>()},
    {show_main_window_item, Event::menu_chosen, handler<&app::show_main_window>()},
    {official_site_item, Event::menu_chosen, handler<&app::open_official_site>()},
};

}  // namespace

const ui::WindowTemplate& window_template() { return kTemplate; }
std::span<const app::EventBinding> bindings() { return kBindings; }

}  // namespace korvane::forms::main_window
