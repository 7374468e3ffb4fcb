/*
 * Describes the skinned main window as data: one control table for the frame around the page
 * holder 选择夹EX1, its seven pages and the tray menu, the window template that points at that table,
 * and the event bindings. The bindings send clicks, label releases, list picks, timer ticks and
 * menu choices to handlers in app, checks, databackup, catalog and reinstall. Local constexpr
 * helpers fill the fields each skinned kind needs, and narrower helpers fix the shared shapes of
 * check rows and info values. A page control's page field is its MainPage's number; frame controls
 * pass 0 or leave it unset. Each menu item's value holds its parent's id.
 */
#include "forms/main_window.h"

#include <string>

#include "app/close.h"
#include "app/main_window_setup.h"
#include "app/navigation.h"
#include "catalog/image_catalog.h"
#include "checks/backup_restore_checks.h"
#include "checks/environment_checks.h"
#include "databackup/data_dialogs.h"
#include "databackup/main_page_backup.h"
#include "korvane_build_settings.h"
#include "reinstall/install_flow.h"
#include "reinstall/system_backup.h"
#include "reinstall/system_restore.h"

namespace korvane::forms::main_window {
namespace {

using app::handler;
using ui::ControlKind;
using ui::Event;

// Text colours, 0x00BBGGRR.
constexpr std::uint32_t kBlack = 0x000000;
// The footer labels are drawn in white.
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Red is the low byte, so 0x0000FF is pure red; the start page warning and 标签EX15 use it.
constexpr std::uint32_t kRed = 0x0000FF;
// All three channels are 0x80, so byte order makes no difference; every check row caption uses it.
constexpr std::uint32_t kGrey = 0x808080;
// Red 0x38, green 0xA1, blue 0xCE; the DataBackupPage value labels and path label use it.
constexpr std::uint32_t kSteelBlue = 0xCEA138;
constexpr std::uint32_t kOrange = 0xFF8800;

// 宋体 at 12 for the four footer labels.
constexpr ui::FontSpec kFooterFont{"宋体", 12};
// Every check row caption gets this font through check_row_caption.
constexpr ui::FontSpec kCheckRowFont{"新宋体", 12};
// For the three value labels 标签EX9 to 标签EX11.
constexpr ui::FontSpec kBackupFont{"微软雅黑", 13};
// Same as kBackupFont but with the third field set; only the path label 标签EX12 uses it.
constexpr ui::FontSpec kBackupPathFont{"微软雅黑", 13, true};
// Used by every DownloadPage label except 标签EX19.
constexpr ui::FontSpec kDownloadFont{"宋体", 14};
// For 标签EX19 alone, the label whose release opens the working root.
constexpr ui::FontSpec kDownloadLinkFont{"宋体", 14, true};

using enum app::MainPage;

// A template's page number for a page of 选择夹EX1.
constexpr int page_number(app::MainPage page) { return static_cast<int>(page); }

// The footer's group label carries the build's group number.
const std::string kGroupCaption = std::string("QQ交流群:") + build_settings::group_number;

using T = ui::ControlTemplate;

// The page comes as a plain int, so frame buttons pass 0 and page buttons pass page_number(...);
// picture, label and bar take their page the same way.
constexpr T image_button(Control c, const char* name, int page, int left, int top, int width, int height,
                         const char* picture, const char* pressed) {
  // The first image goes to picture and the second to pressed_picture; caption and font stay at
  // their defaults.
  return {.control = c, .name = name, .kind = ControlKind::ImagebuttonEx, .left = left, .top = top, .width = width,
          .height = height, .page = page, .picture = picture, .pressed_picture = pressed};
}

// Shares picture with image_button but sets no pressed image.
constexpr T picture(Control c, const char* name, int page, int left, int top, int width, int height,
                    const char* file) {
  return {.control = c, .name = name, .kind = ControlKind::PictureEx, .left = left, .top = top, .width = width,
          .height = height, .page = page, .picture = file};
}

// font may be left out, which gives a value-initialized FontSpec; the info values and several page
// labels do this.
constexpr T label(Control c, const char* name, int page, int left, int top, int width, int height,
                  const char* caption, std::uint32_t colour, ui::FontSpec font = {}) {
  // The colour goes to text_colour and is read as 0x00BBGGRR, like the constants above.
  return {.control = c, .name = name, .kind = ControlKind::LabelEx, .left = left, .top = top, .width = width,
          .height = height, .page = page, .caption = caption, .font = font, .text_colour = colour};
}

// Sets value to 0 explicitly, so every bar built here starts empty.
constexpr T bar(Control c, const char* name, int page, int left, int top, int width, int height) {
  return {.control = c, .name = name, .kind = ControlKind::ProgressbarEx, .left = left, .top = top, .width = width,
          .height = height, .page = page, .value = 0};
}

// Every check row caption is 178 wide, grey and in kCheckRowFont; callers give only the position
// and a height between 32 and 36.
constexpr T check_row_caption(Control c, const char* name, int page, int left, int top, int height,
                              const char* caption) {
  return label(c, name, page, left, top, 178, height, caption, kGrey, kCheckRowFont);
}

// A check row bar is 169 by 12, and its left lies 226 past its caption's left on both check pages
// (94 to 320, and 93 to 319).
constexpr T check_row_bar(Control c, const char* name, int page, int left, int top) {
  return bar(c, name, page, left, top, 169, 12);
}

// Each row icon is 24 by 24 at left 518 or 517 and starts on check_status_icon::pending.
constexpr T check_row_icon(Control c, const char* name, int page, int left, int top) {
  return picture(c, name, page, left, top, 24, 24, check_status_icon::pending);
}

// Info values share left 666, size 187 by 26, black text and an empty caption; only the top
// differs, stepping by 37 or 38 (161, 199, 236, 273, 310 on page 2).
constexpr T info_value(Control c, const char* name, int page, int top) {
  return label(c, name, page, 666, top, 187, 26, "", kBlack);
}

// This table is not constexpr because 标签EX36's caption is kGroupCaption.c_str(). The array is
// filled at start-up, after kGroupCaption, which is defined earlier in this file. The pointer
// stays valid because that string is const and has static storage. Each name repeats the control's
// template name, while the tray items use their captions as names.
const T kControls[] = {
    // The face, the navigation row and the footer.
    {.control = 窗口EX1, .name = "窗口EX1", .kind = ControlKind::WindowEx, .left = 0, .top = 0, .width = 888,
     .height = 628, .picture = "main_background.jpg"},
    image_button(图片按钮EX2, "图片按钮EX2", 0, 146, 125, 106, 52, "nav_official.png", "nav_official_pressed.png"),
    image_button(图片按钮EX3, "图片按钮EX3", 0, 250, 125, 161, 52, "nav_reinstall.png", "nav_reinstall_pressed.png"),
    image_button(图片按钮EX4, "图片按钮EX4", 0, 410, 125, 161, 52, "nav_backup_restore.png",
                 "nav_backup_restore_pressed.png"),
    image_button(图片按钮EX5, "图片按钮EX5", 0, 570, 125, 161, 52, "nav_software.png", "nav_software_pressed.png"),
    image_button(图片按钮EX13, "图片按钮EX13", 0, 819, 111, 53, 60, "nav_help.png", "nav_help_pressed.png"),
    {.control = 选择夹EX1, .name = "选择夹EX1", .kind = ControlKind::SelectthefolderEx, .left = 4, .top = 192,
     .width = 880, .height = 452, .value = page_number(StartPage)},
    label(标签EX35, "标签EX35", 0, 30, 655, 98, 24, "版本：", kWhite, kFooterFont),
    label(标签EX36, "标签EX36", 0, 562, 655, 126, 24, kGroupCaption.c_str(), kWhite, kFooterFont),
    label(标签EX37, "标签EX37", 0, 728, 655, 64, 24, "一键分享", kWhite, kFooterFont),
    label(标签EX38, "标签EX38", 0, 825, 655, 56, 24, "新手教程", kWhite, kFooterFont),
    {.control = 时钟1, .name = "时钟1", .kind = ControlKind::Timer, .left = 728, .top = 104, .width = 48, .height = 32,
     .visible = false, .interval = 0},
    {.control = 气球提示框4, .name = "气球提示框4", .kind = ControlKind::BalloonTip, .left = 760, .top = 56, .width = 29,
     .height = 24, .visible = false},

    // Page 1, StartPage.
    picture(图片框EX1, "图片框EX1", page_number(StartPage), 73, 63, 702, 322, "start_banner.jpg"),
    image_button(图片按钮EX1, "图片按钮EX1", page_number(StartPage), 584, 168, 202, 50, "start_button.png",
                 "start_button_pressed.png"),
    label(标签EX40, "标签EX40", page_number(StartPage), 129, 419, 622, 48,
          "温馨提示：请关闭您杀毒软件和安全管家及屏幕保护功能，以保证系统正常安装！", kRed, {"宋体", 16}),

    // Page 2, EnvironmentCheckPage.
    picture(图片框EX2, "图片框EX2", page_number(EnvironmentCheckPage), 30, 0, 832, 452, "check_background.png"),
    check_row_caption(标签EX1, "标签EX1", page_number(EnvironmentCheckPage), 94, 180, 36, "检测基础运行环境"),
    check_row_bar(进度条EX1, "进度条EX1", page_number(EnvironmentCheckPage), 320, 167),
    check_row_icon(图片框EX3, "图片框EX3", page_number(EnvironmentCheckPage), 518, 160),
    check_row_caption(标签EX2, "标签EX2", page_number(EnvironmentCheckPage), 94, 256, 32, "检测软件安装环境"),
    check_row_bar(进度条EX2, "进度条EX2", page_number(EnvironmentCheckPage), 320, 237),
    check_row_icon(图片框EX4, "图片框EX4", page_number(EnvironmentCheckPage), 518, 230),
    check_row_caption(标签EX3, "标签EX3", page_number(EnvironmentCheckPage), 94, 325, 35, "检测网络联通状态"),
    check_row_bar(进度条EX3, "进度条EX3", page_number(EnvironmentCheckPage), 320, 307),
    check_row_icon(图片框EX5, "图片框EX5", page_number(EnvironmentCheckPage), 518, 300),
    info_value(标签EX4, "标签EX4", page_number(EnvironmentCheckPage), 161),
    info_value(标签EX6, "标签EX6", page_number(EnvironmentCheckPage), 199),
    info_value(标签EX5, "标签EX5", page_number(EnvironmentCheckPage), 236),
    info_value(标签EX7, "标签EX7", page_number(EnvironmentCheckPage), 273),
    info_value(标签EX8, "标签EX8", page_number(EnvironmentCheckPage), 310),
    image_button(图片按钮EX6, "图片按钮EX6", page_number(EnvironmentCheckPage), 332, 381, 224, 50, "next_step.png",
                 "next_step_pressed.png"),

    // Page 3, DataBackupPage.
    picture(图片框EX6, "图片框EX6", page_number(DataBackupPage), 29, 0, 832, 452, "backup_background.jpg"),
    {.control = 选择框EX1, .name = "选择框EX1", .kind = ControlKind::ChoiceboxEx, .left = 87, .top = 156, .width = 121,
     .height = 24, .page = page_number(DataBackupPage)},
    {.control = 选择框EX2, .name = "选择框EX2", .kind = ControlKind::ChoiceboxEx, .left = 87, .top = 195, .width = 121,
     .height = 24, .page = page_number(DataBackupPage)},
    {.control = 选择框EX3, .name = "选择框EX3", .kind = ControlKind::ChoiceboxEx, .left = 87, .top = 232, .width = 121,
     .height = 24, .page = page_number(DataBackupPage)},
    label(标签EX9, "标签EX9", page_number(DataBackupPage), 236, 156, 177, 24, "", kSteelBlue, kBackupFont),
    label(标签EX10, "标签EX10", page_number(DataBackupPage), 236, 195, 177, 24, "", kSteelBlue, kBackupFont),
    label(标签EX11, "标签EX11", page_number(DataBackupPage), 236, 232, 177, 24, "", kSteelBlue, kBackupFont),
    label(标签EX12, "标签EX12", page_number(DataBackupPage), 148, 274, 268, 24, "", kSteelBlue, kBackupPathFont),
    bar(进度条EX4, "进度条EX4", page_number(DataBackupPage), 59, 314, 333, 12),
    label(标签EX14, "标签EX14", page_number(DataBackupPage), 191, 312, 56, 16, "0%", kBlack),
    label(标签EX13, "标签EX13", page_number(DataBackupPage), 57, 336, 359, 24, "准备备份...", kBlack, {"宋体", 12}),
    image_button(图片按钮EX7, "图片按钮EX7", page_number(DataBackupPage), 332, 381, 224, 50, "backup_next.png",
                 "backup_next_pressed.png"),

    // Page 4, ImageListPage. 按钮EX1 and 按钮EX2 carry the fonts and the skin
    // of the list's columns and their stored captions are design names, so
    // neither is shown; the catalogue loads afresh each time the page opens.
    picture(图片框EX7, "图片框EX7", page_number(ImageListPage), 31, 3, 818, 78, "catalog_banner.png"),
    {.control = 按钮EX1, .name = "按钮EX1", .kind = ControlKind::ButtonEx, .left = 776, .top = 16, .width = 64,
     .height = 32, .page = page_number(ImageListPage), .caption = "EXUI按钮", .font = {"宋体", 16}, .visible = false},
    {.control = 按钮EX2, .name = "按钮EX2", .kind = ControlKind::ButtonEx, .left = 88, .top = 32, .width = 89,
     .height = 33, .page = page_number(ImageListPage), .picture = "list_button.png",
     .pressed_picture = "list_button_pressed.png", .font = {"黑体", 16}, .visible = false},
    {.control = 超级列表框EX1, .name = "超级列表框EX1", .kind = ControlKind::SuperlistboxEx, .left = 0, .top = 99,
     .width = 880, .height = 328, .page = page_number(ImageListPage)},
    label(标签EX15, "标签EX15", page_number(ImageListPage), 136, 432, 560, 24, "", kRed),
    label(标签EX39, "标签EX39", page_number(ImageListPage), 240, 432, 352, 16, "*滑动鼠标滚轮可以看到更多系统哦！", kBlack),

    // Page 5, DownloadPage.
    picture(图片框EX8, "图片框EX8", page_number(DownloadPage), 96, 3, 701, 89, "download_banner.png"),
    label(标签EX16, "标签EX16", page_number(DownloadPage), 112, 120, 81, 16, "预装系统：", kBlack, kDownloadFont),
    label(标签EX17, "标签EX17", page_number(DownloadPage), 193, 120, 183, 16, "", kOrange, kDownloadFont),
    label(标签EX18, "标签EX18", page_number(DownloadPage), 378, 120, 96, 16, "保存路径：", kBlack, kDownloadFont),
    label(标签EX19, "标签EX19", page_number(DownloadPage), 474, 120, 319, 16, "", kOrange, kDownloadLinkFont),
    label(标签EX20, "标签EX20", page_number(DownloadPage), 112, 160, 89, 16, "系统大小：", kBlack, kDownloadFont),
    label(标签EX21, "标签EX21", page_number(DownloadPage), 201, 160, 71, 16, "", kOrange, kDownloadFont),
    label(标签EX23, "标签EX23", page_number(DownloadPage), 282, 160, 73, 16, "下载速度：", kBlack, kDownloadFont),
    label(标签EX22, "标签EX22", page_number(DownloadPage), 355, 160, 77, 16, "", kOrange, kDownloadFont),
    label(标签EX25, "标签EX25", page_number(DownloadPage), 448, 160, 66, 16, "已下载：", kBlack, kDownloadFont),
    label(标签EX24, "标签EX24", page_number(DownloadPage), 514, 160, 94, 16, "", kOrange, kDownloadFont),
    label(标签EX27, "标签EX27", page_number(DownloadPage), 616, 160, 74, 16, "下载进度：", kBlack, kDownloadFont),
    label(标签EX26, "标签EX26", page_number(DownloadPage), 690, 160, 94, 16, "", kOrange, kDownloadFont),
    bar(进度条EX5, "进度条EX5", page_number(DownloadPage), 104, 200, 664, 32),
    label(标签EX41, "标签EX41", page_number(DownloadPage), 201, 248, 477, 16, "网络正在连接中......", kBlack, kDownloadFont),

    // Page 6, BackupRestoreCheckPage.
    picture(图片框EX9, "图片框EX9", page_number(BackupRestoreCheckPage), 15, 6, 860, 440, "backup_check_background.png"),
    check_row_caption(标签EX29, "标签EX29", page_number(BackupRestoreCheckPage), 93, 175, 36, "检测基础运行环境"),
    check_row_bar(进度条EX6, "进度条EX6", page_number(BackupRestoreCheckPage), 319, 162),
    check_row_icon(图片框EX10, "图片框EX10", page_number(BackupRestoreCheckPage), 517, 155),
    check_row_caption(标签EX28, "标签EX28", page_number(BackupRestoreCheckPage), 93, 251, 32, "检测软件安装环境"),
    check_row_bar(进度条EX7, "进度条EX7", page_number(BackupRestoreCheckPage), 319, 232),
    check_row_icon(图片框EX11, "图片框EX11", page_number(BackupRestoreCheckPage), 517, 225),
    info_value(标签EX30, "标签EX30", page_number(BackupRestoreCheckPage), 158),
    info_value(标签EX31, "标签EX31", page_number(BackupRestoreCheckPage), 195),
    info_value(标签EX32, "标签EX32", page_number(BackupRestoreCheckPage), 232),
    info_value(标签EX33, "标签EX33", page_number(BackupRestoreCheckPage), 269),
    info_value(标签EX34, "标签EX34", page_number(BackupRestoreCheckPage), 306),
    image_button(图片按钮EX8, "图片按钮EX8", page_number(BackupRestoreCheckPage), 331, 376, 224, 50, "next_step.png",
                 "next_step_pressed.png"),

    // Page 7, BackupRestorePage.
    picture(图片框EX12, "图片框EX12", page_number(BackupRestorePage), 42, 42, 400, 190, "card_data_backup.png"),
    image_button(图片按钮EX9, "图片按钮EX9", page_number(BackupRestorePage), 249, 181, 140, 36, "backup_now.png",
                 "backup_now_pressed.png"),
    picture(图片框EX13, "图片框EX13", page_number(BackupRestorePage), 441, 42, 400, 190, "card_system_backup.png"),
    image_button(图片按钮EX11, "图片按钮EX11", page_number(BackupRestorePage), 646, 181, 140, 36, "backup_now.png",
                 "backup_now_pressed.png"),
    picture(图片框EX14, "图片框EX14", page_number(BackupRestorePage), 42, 231, 400, 190, "card_data_restore.png"),
    image_button(图片按钮EX10, "图片按钮EX10", page_number(BackupRestorePage), 249, 371, 140, 36, "restore_now.png",
                 "restore_now_pressed.png"),
    picture(图片框EX15, "图片框EX15", page_number(BackupRestorePage), 441, 231, 400, 190, "card_system_restore.png"),
    image_button(图片按钮EX12, "图片按钮EX12", page_number(BackupRestorePage), 646, 371, 140, 36, "restore_now.png",
                 "restore_now_pressed.png"),

    // tray_menu.
    {.control = tray_menu, .name = "Korvane一键装机", .kind = ControlKind::MenuItem, .caption = "Korvane一键装机"},
    {.control = show_main_window_item, .name = "显示主界面", .kind = ControlKind::MenuItem, .caption = "显示主界面",
     .value = static_cast<std::int32_t>(tray_menu.id)},
    {.control = official_site_item, .name = "访问Korvane一键装机官网", .kind = ControlKind::MenuItem,
     .caption = "访问Korvane一键装机官网", .value = static_cast<std::int32_t>(tray_menu.id)},
    {.control = exit_program_item, .name = "退出程序", .kind = ControlKind::MenuItem, .caption = "退出程序",
     .value = static_cast<std::int32_t>(tray_menu.id)},
};

// Unlike the data backup dialog's template, this one is skinned and not modal. controls points at
// kControls, and both are static, so the template's view of the table stays valid for the
// program's life.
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

// Events whose routines are not part of the program yet stay unbound until
// they are; events the program leaves empty are bound to no_action.
const app::EventBinding kBindings[] = {
    {window, Event::created, handler<&app::init_main_window>()},
    {window, Event::may_close, handler<&app::confirm_close>()},
    {window, Event::destroyed, handler<&app::exit_cleanup>()},
    {window, Event::tray_icon_event, handler<&app::handle_tray_icon>()},
    {窗口EX1, Event::caption_button_clicked, handler<&app::hide_to_tray>()},
    {图片按钮EX2, Event::clicked, handler<&app::open_official_site>()},
    {图片按钮EX3, Event::clicked, handler<&app::show_home_page>()},
    {图片按钮EX4, Event::clicked, handler<&checks::start_backup_restore_checks>()},
    {图片按钮EX5, Event::clicked, handler<&app::open_software_page>()},
    {图片按钮EX13, Event::clicked, handler<&app::open_guide_page>()},
    {图片按钮EX1, Event::clicked, handler<&checks::start_environment_checks>()},
    {标签EX37, Event::label_released, handler<&app::open_share_page>()},
    {标签EX38, Event::label_released, handler<&app::open_guide_page>()},
    {标签EX8, Event::label_released, handler<&app::open_working_root>()},
    {标签EX19, Event::label_released, handler<&app::open_working_root>()},
    {图片按钮EX8, Event::clicked, handler<&app::show_tools_page>()},
    {图片按钮EX6, Event::clicked, handler<&databackup::show_backup_page>()},
    {图片按钮EX7, Event::clicked, handler<&databackup::backup_user_folders>()},
    {图片按钮EX9, Event::clicked, handler<&databackup::open_data_backup_window>()},
    {图片按钮EX10, Event::clicked, handler<&databackup::open_data_restore_window>()},
    {按钮EX1, Event::clicked, handler<&catalog::refresh_catalog>()},
    {按钮EX2, Event::clicked, app::no_action},
    {超级列表框EX1, Event::item_clicked, handler<&reinstall::pick_catalog_image>()},
    {时钟1, Event::timer_tick, handler<&reinstall::show_download_progress>()},
    {图片按钮EX11, Event::clicked, handler<&reinstall::open_system_backup_window>()},
    {图片按钮EX12, Event::clicked, handler<&reinstall::open_system_restore_window>()},
    {show_main_window_item, Event::menu_chosen, handler<&app::show_main_window>()},
    {official_site_item, Event::menu_chosen, handler<&app::open_official_site>()},
    {exit_program_item, Event::menu_chosen, handler<&app::exit_program>()},
};

}  // namespace

// Returns the static template, so callers may keep the reference.
const ui::WindowTemplate& window_template() { return kTemplate; }
// The span covers kBindings, where several controls share a handler: open_guide_page serves
// 图片按钮EX13 and 标签EX38, open_working_root serves 标签EX8 and 标签EX19, and open_official_site serves
// 图片按钮EX2 and the tray item. Labels react to label_released rather than clicked. 窗口EX1's caption
// button hides the window to the tray, 时钟1's ticks run show_download_progress although its
// interval starts at 0 in the table, and 按钮EX2's click is bound to no_action.
std::span<const app::EventBinding> bindings() { return kBindings; }

}  // namespace korvane::forms::main_window
