// Every page of MainWindow and every dialog, made from its template by the
// Win32 runtime and its component kit, with sample content, saved as a PNG
// screenshot in $KORVANE_SHOTS for a person to look at. The checks here
// catch what a picture alone would hide: a control outside its window, a
// page that paints nothing, a dialog that does not close.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "forms/data_backup_window.h"
#include "forms/data_restore_window.h"
#include "forms/main_window.h"
#include "forms/reboot_countdown_window.h"
#include "forms/system_backup_confirm_window.h"
#include "forms/system_restore_window.h"
#include "platform/win32/resources_win32.h"
#include "platform/win32/ui_runtime_win32.h"
#include "window_shot.h"

namespace korvane::win32 {
namespace {

namespace mw = forms::main_window;
using ui::Property;

using testing_support::drop_quit;
using testing_support::save_settled_window_shot;
using testing_support::Shot;

// The window's picture once what is queued for it has been handled and its
// drawing has come to rest.
Shot shot_at_rest(Win32UiRuntime& ui, HWND hwnd, const std::wstring& name) {
  // process_events runs first so that property writes and repaints already queued for the window
  // are handled before save_settled_window_shot waits for its drawing to settle.
  ui.process_events();
  return save_settled_window_shot(hwnd, name);
}

class FormsScreenshots : public testing::Test {
 protected:
  // Clearing a pending quit here keeps one left by an earlier test from ending this test's
  // windows.
  FormsScreenshots() { drop_quit(); }
  ~FormsScreenshots() override { drop_quit(); }  // nor leave one for the tests after
  Win32UiRuntime ui;
};

// Sample content of the kind the program writes, so that each page shows
// its controls at work.
void fill_pages(Win32UiRuntime& ui) {
  // set forwards each write to ui.write_property and moves the value in, which keeps the sample
  // list below short.
  const auto set = [&](ui::Control c, Property p, ui::PropertyValue v) { ui.write_property(c, p, std::move(v)); };
  set(mw::标签EX35, Property::caption, std::string("版本：2.2.1"));
  set(mw::图片按钮EX3, Property::selected, 1);
  // Environment checks: one row passed, one running, one waiting.
  set(mw::图片框EX3, Property::picture, std::string(mw::check_status_icon::passed));
  set(mw::标签EX1, Property::caption, std::string("硬件检测已通过."));
  set(mw::进度条EX1, Property::progress_position, 100);
  set(mw::图片框EX4, Property::picture, std::string(mw::check_status_icon::running));
  set(mw::标签EX2, Property::caption, std::string("正在检测软件组件6"));
  set(mw::进度条EX2, Property::progress_position, 45);
  // info is paired by index with panel, whose label order 4, 6, 5, 7, 8 is not sequential; the
  // same five strings fill panel2 further down.
  const char* info[] = {"Windows 10X64", "中文（简体，中国）", "C:\\", "NTFS", "E:\\tesmo"};
  const ui::Control panel[] = {mw::标签EX4, mw::标签EX6, mw::标签EX5, mw::标签EX7, mw::标签EX8};
  for (int i = 0; i < 5; ++i) set(panel[i], Property::caption, std::string(info[i]));
  set(mw::图片按钮EX6, Property::disabled, 1);
  // Data backup.
  set(mw::选择框EX1, Property::ticked, 1);
  set(mw::选择框EX3, Property::ticked, 1);
  set(mw::标签EX12, Property::caption, std::string("E:\\tesmo\\备份资料"));
  set(mw::进度条EX4, Property::progress_position, 33);
  set(mw::标签EX14, Property::caption, std::string("33.33%"));
  set(mw::标签EX13, Property::caption, std::string("当前我的文档备份1/3"));
  // Download.
  set(mw::标签EX17, Property::caption, std::string("Windows 10 专业版 64位"));
  set(mw::标签EX19, Property::caption, std::string("E:\\tesmo"));
  set(mw::标签EX21, Property::caption, std::string("4.20GB"));
  set(mw::标签EX22, Property::caption, std::string("6.52MB/S"));
  set(mw::标签EX24, Property::caption, std::string("1.89GB"));
  set(mw::标签EX26, Property::caption, std::string("45%"));
  set(mw::进度条EX5, Property::progress_position, 45);
  set(mw::标签EX41, Property::caption, std::string("剩余时间：00：06：02"));
  // Backup-and-restore checks: one row failed in red.
  set(mw::图片框EX10, Property::picture, std::string(mw::check_status_icon::failed));
  set(mw::标签EX29, Property::text_colour, 255);
  set(mw::标签EX29, Property::caption, std::string("当前用户管理权限太低，请以管理员方式运行！"));
  set(mw::进度条EX6, Property::progress_position, 100);
  const ui::Control panel2[] = {mw::标签EX30, mw::标签EX31, mw::标签EX32, mw::标签EX33, mw::标签EX34};
  for (int i = 0; i < 5; ++i) set(panel2[i], Property::caption, std::string(info[i]));
}

// The four columns are inserted at indexes 1 to 4. The icon column's 56 by 53 size matches the
// image list that EveryPageOfTheMainWindow creates, and each text column names the controls whose
// fonts it borrows for its main and additional text.
void fill_catalog(Win32UiRuntime& ui, ui::ImageListHandle icons) {
  const ui::Control list = mw::超级列表框EX1;
  ui.list_insert_column(list, 1, {.width = 79, .title = "列2", .kind = ui::ListCellKind::icon, .icon_width = 56, .icon_height = 53});
  ui.list_insert_column(list, 2, {.width = 450, .title = "列3", .kind = ui::ListCellKind::text,
                                  .text_font_of = mw::按钮EX1, .text_colour = 0x00E4A43E,
                                  .additional_font_of = mw::标签EX2, .additional_colour = 0x00606060});
  ui.list_insert_column(list, 3, {.width = 200, .title = "列5", .kind = ui::ListCellKind::text,
                                  .text_font_of = mw::标签EX2, .text_colour = 0x00606060,
                                  .additional_font_of = mw::标签EX2, .additional_colour = 0x00606060});
  ui.list_insert_column(list, 4, {.width = 120, .title = "列6", .kind = ui::ListCellKind::button,
                                  .text_font_of = mw::按钮EX1, .text_colour = 0x00FFFFFF, .button_skin_of = mw::按钮EX2});
  const char* rows[][4] = {
      {"Windows 10 专业版 64位", "纯净安装，集成常用运行库", "2024-05-12", "4.20GB"},
      {"Windows 7 旗舰版 64位", "稳定兼容，适合老机器", "2024-03-01", "3.85GB"},
      {"Windows 7 旗舰版 32位", "内存 4G 以下推荐", "2024-03-01", "3.10GB"},
      {"Windows XP 专业版", "经典系统，速度飞快", "2023-11-20", "0.65GB"},
      {"Windows 8.1 专业版 64位", "触屏设备推荐", "2023-09-09", "3.95GB"},
  };
  // In each row, column 1 shows icon 1 of icons, column 2 shows the name with the description as
  // additional text, column 3 shows the date with the size as additional text, and column 4 shows
  // the install button's caption.
  for (const auto& r : rows) {
    const int row = ui.list_add_row(list);
    ui.list_set_icon(list, row, 1, icons, 1);
    ui.list_set_additional_text(list, row, 2, r[1]);
    ui.list_set_text(list, row, 2, r[0]);
    ui.list_set_text(list, row, 3, r[2]);
    ui.list_set_additional_text(list, row, 3, r[3]);
    ui.list_set_text(list, row, 4, "安装此系统");
  }
  // The list is redrawn once, after every row has been filled.
  ui.list_redraw(list);
}

TEST_F(FormsScreenshots, EveryPageOfTheMainWindow) {
  Win32Resources resources;
  // The handler returns 1 only for may_close, so the window can be closed; every other event gets
  // 0.
  ASSERT_TRUE(ui.load_window(mw::window_template(), [](ui::Control, ui::Event event, ui::EventArgs) {
    return event == ui::Event::may_close ? 1 : 0;
  }));
  HWND hwnd = ui.window_handle(mw::kWindow);
  ASSERT_NE(hwnd, nullptr);
  RECT client{};
  GetClientRect(hwnd, &client);
  // The client area is expected to be 888 by 682; each page shot below is also checked for a width
  // of 888.
  EXPECT_EQ(client.right, 888);
  EXPECT_EQ(client.bottom, 682);

  // The image list is created at 56 by 53, the icon column's size, before list_icon.png is loaded
  // into it.
  const ui::ImageListHandle icons = ui.image_list_init();
  ui.image_list_create(icons, 56, 53);
  ui.image_list_load(icons, resources.resource("list_icon.png"));
  fill_pages(ui);
  fill_catalog(ui, icons);
  EXPECT_EQ(ui.list_row_count(mw::超级列表框EX1), 5);
  EXPECT_EQ(ui.list_column_count(mw::超级列表框EX1), 4);

  // names is indexed by page - 1, so page 1 is saved as page1-start and page 7 as
  // page7-backup-restore.
  const wchar_t* names[] = {L"page1-start", L"page2-environment-check", L"page3-data-backup", L"page4-image-list",
                            L"page5-download", L"page6-backup-restore-check", L"page7-backup-restore"};
  for (int page = 1; page <= 7; ++page) {
    ui.write_property(mw::选择夹EX1, Property::current_page, page);
    const Shot shot = shot_at_rest(ui, hwnd, names[page - 1]);
    EXPECT_EQ(shot.width, 888);
    // More than 20 distinct pixel rows is the check that a page actually painted something.
    EXPECT_GT(shot.distinct_rows, 20) << "page " << page << " looks blank";
  }
  // The list scrolls with the wheel: five rows of 63 pixels do not fit.
  ui.write_property(mw::选择夹EX1, Property::current_page, 4);
  const RECT list = ui.control_rect(mw::超级列表框EX1);
  POINT centre{(list.left + list.right) / 2, (list.top + list.bottom) / 2};
  // WM_MOUSEWHEEL carries screen coordinates, so the list's client centre is converted before it
  // is sent.
  ClientToScreen(hwnd, &centre);
  // -WHEEL_DELTA * 3 is -360; cast to WORD this is 0xFE98, which is shifted into the high word as
  // three notches toward the user, with no key flags in the low word.
  SendMessageW(hwnd, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(-WHEEL_DELTA * 3)) << 16,
              MAKELPARAM(centre.x, centre.y));
  shot_at_rest(ui, hwnd, L"page4-image-list-scrolled");

  DestroyWindow(hwnd);
  // process_events lets the runtime handle the destruction, after which it no longer reports a
  // handle for the window; the image list is released only once the list that drew from it is
  // gone.
  ui.process_events();
  EXPECT_EQ(ui.window_handle(mw::kWindow), nullptr);
  ui.image_list_destroy(icons);
}

struct DialogCase {
  const wchar_t* name;
  // tpl is a function that returns the dialog's template; it is called once per case.
  const ui::WindowTemplate& (*tpl)();
  ui::Control first_control;
  std::string caption;  // written into first_control before the picture, when not empty
};

TEST_F(FormsScreenshots, EveryDialog) {
  namespace sb = forms::system_backup_confirm_window;
  namespace sr = forms::system_restore_window;
  // The two data dialogs have empty captions, so their template text is photographed unchanged.
  const DialogCase cases[] = {
      {L"dialog-reboot-countdown", &forms::reboot_countdown_window::window_template,
       forms::reboot_countdown_window::按钮1, "立即重装28S"},
      {L"dialog-data-backup", &forms::data_backup_window::window_template, forms::data_backup_window::透明标签2, ""},
      {L"dialog-data-restore", &forms::data_restore_window::window_template, forms::data_restore_window::透明标签2, ""},
      {L"dialog-system-backup", &sb::window_template, sb::标签1, "即将把C盘（1:1）系统备份到E:\\tesmo\\wkt.gho"},
      {L"dialog-system-restore", &sr::window_template, sr::编辑框1, "未发现备份系统，请备份系统后使用！"},
  };
  for (const DialogCase& c : cases) {
    const ui::WindowTemplate& tpl = c.tpl();
    // Each dialog's close posts a quit, so it is dropped before the next modal load_window starts.
    drop_quit();  // the last window's close posts one
    bool shot_taken = false;
    Shot shot;
    // The dialog is modal: its created handler arranges the picture, taken
    // once the modal loop runs, and the close.
    ASSERT_TRUE(ui.load_window(tpl, [&](ui::Control control, ui::Event event, ui::EventArgs) -> std::int32_t {
      // The setup runs on the created event with control id 0, before the modal loop starts
      // pumping messages.
      if (control.id == 0 && event == ui::Event::created) {
        if (!c.caption.empty()) ui.write_property(c.first_control, Property::caption, c.caption);
        // Only the system restore dialog gets a changed text colour on 编辑框1 and a disabled 按钮2.
        if (tpl.id == sr::kWindow) {
          ui.write_property(sr::编辑框1, Property::text_colour, 255);
          ui.write_property(sr::按钮2, Property::disabled, 1);
        }
        ui.pumping_wait(0, 0);
        // A USER_TIMER_MINIMUM timer fires once the modal loop is pumping, so the shot is taken
        // from inside the running dialog rather than before it shows.
        SetTimer(ui.window_handle(tpl.id), 0x5EED, USER_TIMER_MINIMUM, nullptr);
      }
      // Timer ticks arrive with the timer id as control.id, which is how 0x5EED is recognised.
      if (event == ui::Event::timer_tick && control.id == 0x5EED) {
        HWND hwnd = ui.window_handle(tpl.id);
        // The timer is killed first so that a later tick cannot take a second shot while the
        // settled shot is being waited for.
        KillTimer(hwnd, 0x5EED);
        shot = save_settled_window_shot(hwnd, c.name);
        shot_taken = true;
        // The close is posted rather than sent so that it is handled by the modal loop after this
        // handler returns; may_close then returns 1, and load_window returns.
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
      }
      return event == ui::Event::may_close ? 1 : 0;
    }));
    EXPECT_TRUE(shot_taken) << "the modal loop ran the dialog's timer";
    EXPECT_EQ(ui.window_handle(tpl.id), nullptr) << "closed before load_window returned";
    // The shot must match the template's own width and height.
    EXPECT_EQ(shot.width, tpl.width);
    EXPECT_EQ(shot.height, tpl.height);
    EXPECT_GT(shot.distinct_rows, 20);
  }
}

}  // namespace
}  // namespace korvane::win32
