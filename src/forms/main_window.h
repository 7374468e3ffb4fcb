/*
 * Declares the main window's controls as Control constants, each pairing kWindow with a banded id
 * from control_ids. They are grouped by where they sit: the frame outside the page holder, the
 * seven pages of 选择夹EX1 and the tray menu. The template table and the bindings both name controls
 * through these constants, so each id is fixed in one place. check_status_icon lists the pictures
 * a check row's icon can show; the table starts every row on pending.
 */
#pragma once
// MainWindow: the skinned main window with its seven pages and the tray menu.
#include <span>

#include "app/handler_binding.h"
#include "forms/control_ids.h"
#include "platform/ui_types.h"

namespace korvane::forms::main_window {

using ui::Control;
inline constexpr ui::WindowId kWindow = ui::WindowId::MainWindow;
// Stands for the window itself; created, may_close, destroyed and tray_icon_event are bound to it.
inline constexpr Control window = ui::window_of(kWindow);

namespace id = control_ids;

// Controls outside the page holder.
inline constexpr Control 窗口EX1{kWindow, id::window_ex(1)};
// An id's low twelve bits are the template number, so 图片按钮EX2 is image_button(2) = 0x16002002; a
// number above 4095 would spill into the band.
inline constexpr Control 图片按钮EX2{kWindow, id::image_button(2)};
inline constexpr Control 图片按钮EX3{kWindow, id::image_button(3)};
inline constexpr Control 图片按钮EX4{kWindow, id::image_button(4)};
inline constexpr Control 图片按钮EX5{kWindow, id::image_button(5)};
inline constexpr Control 图片按钮EX13{kWindow, id::image_button(13)};
// page_holder(1) = 0x16003001; its template value is page_number(StartPage).
inline constexpr Control 选择夹EX1{kWindow, id::page_holder(1)};
// 标签EX35 is label_ex(35) = 0x16004023, since 35 is 0x23.
inline constexpr Control 标签EX35{kWindow, id::label_ex(35)};
inline constexpr Control 标签EX36{kWindow, id::label_ex(36)};
inline constexpr Control 标签EX37{kWindow, id::label_ex(37)};
inline constexpr Control 标签EX38{kWindow, id::label_ex(38)};
// timer(1) = 0x1600A001; the table creates it hidden.
inline constexpr Control 时钟1{kWindow, id::timer(1)};
inline constexpr Control 气球提示框4{kWindow, id::balloon_tip(4)};

// Page 1, StartPage.
inline constexpr Control 图片框EX1{kWindow, id::picture_ex(1)};
// Template numbers do not follow pages: the start page's button is number 1, while the frame
// buttons are 2 to 5 and 13.
inline constexpr Control 图片按钮EX1{kWindow, id::image_button(1)};
inline constexpr Control 标签EX40{kWindow, id::label_ex(40)};

// Page 2, EnvironmentCheckPage: background, three check rows, the
// system-information column and the next-step button.
inline constexpr Control 图片框EX2{kWindow, id::picture_ex(2)};
// Captions of the three check rows, from top to bottom.
inline constexpr Control 标签EX1{kWindow, id::label_ex(1)};
inline constexpr Control 标签EX2{kWindow, id::label_ex(2)};
inline constexpr Control 标签EX3{kWindow, id::label_ex(3)};
inline constexpr Control 进度条EX1{kWindow, id::progress_ex(1)};
inline constexpr Control 进度条EX2{kWindow, id::progress_ex(2)};
inline constexpr Control 进度条EX3{kWindow, id::progress_ex(3)};
inline constexpr Control 图片框EX3{kWindow, id::picture_ex(3)};
inline constexpr Control 图片框EX4{kWindow, id::picture_ex(4)};
inline constexpr Control 图片框EX5{kWindow, id::picture_ex(5)};
// Declared in screen order: 标签EX6 sits above 标签EX5 (tops 199 and 236), so the numbers run 4, 6, 5,
// 7, 8 down the column.
inline constexpr Control 标签EX4{kWindow, id::label_ex(4)};
inline constexpr Control 标签EX6{kWindow, id::label_ex(6)};
inline constexpr Control 标签EX5{kWindow, id::label_ex(5)};
inline constexpr Control 标签EX7{kWindow, id::label_ex(7)};
// The bottom value of the column; releasing it opens the working root.
inline constexpr Control 标签EX8{kWindow, id::label_ex(8)};
// Its click runs databackup::show_backup_page.
inline constexpr Control 图片按钮EX6{kWindow, id::image_button(6)};

// Page 3, DataBackupPage.
inline constexpr Control 图片框EX6{kWindow, id::picture_ex(6)};
// One choice box per row, at tops 156, 195 and 232, beside 标签EX9 to 标签EX11.
inline constexpr Control 选择框EX1{kWindow, id::choice_ex(1)};
inline constexpr Control 选择框EX2{kWindow, id::choice_ex(2)};
inline constexpr Control 选择框EX3{kWindow, id::choice_ex(3)};
inline constexpr Control 标签EX9{kWindow, id::label_ex(9)};
inline constexpr Control 标签EX10{kWindow, id::label_ex(10)};
inline constexpr Control 标签EX11{kWindow, id::label_ex(11)};
inline constexpr Control 标签EX12{kWindow, id::label_ex(12)};
inline constexpr Control 进度条EX4{kWindow, id::progress_ex(4)};
// Its 0% text at left 191 lies over 进度条EX4, which runs from 59 to 392.
inline constexpr Control 标签EX14{kWindow, id::label_ex(14)};
inline constexpr Control 标签EX13{kWindow, id::label_ex(13)};
inline constexpr Control 图片按钮EX7{kWindow, id::image_button(7)};

// Page 4, ImageListPage.
inline constexpr Control 图片框EX7{kWindow, id::picture_ex(7)};
// Hidden; its click refreshes the catalogue.
inline constexpr Control 按钮EX1{kWindow, id::button_ex(1)};
inline constexpr Control 按钮EX2{kWindow, id::button_ex(2)};
// Picking an item runs reinstall::pick_catalog_image.
inline constexpr Control 超级列表框EX1{kWindow, id::list_ex(1)};
inline constexpr Control 标签EX15{kWindow, id::label_ex(15)};
inline constexpr Control 标签EX39{kWindow, id::label_ex(39)};

// Page 5, DownloadPage: banner, caption/value label pairs, bar and status.
inline constexpr Control 图片框EX8{kWindow, id::picture_ex(8)};
// Each caption label comes just before its value label, so the order 23, 22, 25, 24, 27, 26
// follows the pairs on screen rather than the numbers.
inline constexpr Control 标签EX16{kWindow, id::label_ex(16)};
inline constexpr Control 标签EX17{kWindow, id::label_ex(17)};
inline constexpr Control 标签EX18{kWindow, id::label_ex(18)};
inline constexpr Control 标签EX19{kWindow, id::label_ex(19)};
inline constexpr Control 标签EX20{kWindow, id::label_ex(20)};
inline constexpr Control 标签EX21{kWindow, id::label_ex(21)};
inline constexpr Control 标签EX23{kWindow, id::label_ex(23)};
inline constexpr Control 标签EX22{kWindow, id::label_ex(22)};
inline constexpr Control 标签EX25{kWindow, id::label_ex(25)};
inline constexpr Control 标签EX24{kWindow, id::label_ex(24)};
inline constexpr Control 标签EX27{kWindow, id::label_ex(27)};
inline constexpr Control 标签EX26{kWindow, id::label_ex(26)};
inline constexpr Control 进度条EX5{kWindow, id::progress_ex(5)};
inline constexpr Control 标签EX41{kWindow, id::label_ex(41)};

// Page 6, BackupRestoreCheckPage.
inline constexpr Control 图片框EX9{kWindow, id::picture_ex(9)};
// 标签EX29 is the upper row (top 175) and 标签EX28 the lower one (251), hence this order.
inline constexpr Control 标签EX29{kWindow, id::label_ex(29)};
inline constexpr Control 标签EX28{kWindow, id::label_ex(28)};
inline constexpr Control 进度条EX6{kWindow, id::progress_ex(6)};
inline constexpr Control 进度条EX7{kWindow, id::progress_ex(7)};
inline constexpr Control 图片框EX10{kWindow, id::picture_ex(10)};
inline constexpr Control 图片框EX11{kWindow, id::picture_ex(11)};
inline constexpr Control 标签EX30{kWindow, id::label_ex(30)};
inline constexpr Control 标签EX31{kWindow, id::label_ex(31)};
inline constexpr Control 标签EX32{kWindow, id::label_ex(32)};
inline constexpr Control 标签EX33{kWindow, id::label_ex(33)};
inline constexpr Control 标签EX34{kWindow, id::label_ex(34)};
// Its click runs app::show_tools_page.
inline constexpr Control 图片按钮EX8{kWindow, id::image_button(8)};

// Page 7, BackupRestorePage: four cards, each with its button.
inline constexpr Control 图片框EX12{kWindow, id::picture_ex(12)};
inline constexpr Control 图片框EX13{kWindow, id::picture_ex(13)};
inline constexpr Control 图片框EX14{kWindow, id::picture_ex(14)};
inline constexpr Control 图片框EX15{kWindow, id::picture_ex(15)};
// The buttons follow card order: EX9 data backup, EX11 system backup, EX10 data restore, EX12
// system restore, each lying on its card's picture.
inline constexpr Control 图片按钮EX9{kWindow, id::image_button(9)};
inline constexpr Control 图片按钮EX11{kWindow, id::image_button(11)};
inline constexpr Control 图片按钮EX10{kWindow, id::image_button(10)};
inline constexpr Control 图片按钮EX12{kWindow, id::image_button(12)};

// tray_menu: its top-level item and the three items under it.
inline constexpr Control tray_menu{kWindow, id::menu_item(1)};
inline constexpr Control show_main_window_item{kWindow, id::menu_item(2)};
inline constexpr Control official_site_item{kWindow, id::menu_item(3)};
inline constexpr Control exit_program_item{kWindow, id::menu_item(4)};

// The pictures a check row's status icon shows (resource names).
namespace check_status_icon {
inline constexpr const char* pending = "check_pending.png";
inline constexpr const char* running = "check_running.gif";
inline constexpr const char* failed = "check_failed.png";
inline constexpr const char* passed = "check_passed.png";
}  // namespace check_status_icon

const ui::WindowTemplate& window_template();
std::span<const app::EventBinding> bindings();

}  // namespace korvane::forms::main_window
