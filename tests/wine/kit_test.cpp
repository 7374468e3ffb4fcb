// The component kit on a real (Wine) window: mouse input turned into the
// program's events, property writes from other threads, closed windows, and
// the pictures it decodes.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "forms/data_backup_window.h"
#include "forms/data_restore_window.h"
#include "platform/win32/kit/gdiplus_session.h"
#include "platform/win32/kit/picture.h"
#include "platform/win32/resources_win32.h"
#include "platform/win32/ui_runtime_win32.h"
#include "poll.h"
#include "window_shot.h"

namespace korvane::win32 {
namespace {

using ui::Control;
using ui::ControlKind;
using ui::Event;
using ui::Property;

// The test window borrows MainWindow's id, and each control pairs that id with its own number; the
// handler sees that number as c.id, and the window's own events come with c.id 0.
constexpr ui::WindowId kTestWindow = ui::WindowId::MainWindow;
constexpr Control kFace{kTestWindow, 1}, kButton{kTestWindow, 2}, kChoice{kTestWindow, 3}, kLabel{kTestWindow, 4},
    kList{kTestWindow, 5}, kHolder{kTestWindow, 6}, kPaged{kTestWindow, 7};

// kHolder starts at page 1 and kPaged belongs to page 2, so kPaged cannot be clicked until the
// test writes current_page 2 to kHolder.
const ui::ControlTemplate kControls[] = {
    {.control = kFace, .name = "face", .kind = ControlKind::WindowEx, .width = 400, .height = 300,
     .picture = "main_background.jpg"},
    {.control = kButton, .name = "button", .kind = ControlKind::ImagebuttonEx, .left = 20, .top = 60, .width = 140,
     .height = 36, .picture = "backup_now.png", .pressed_picture = "backup_now_pressed.png"},
    {.control = kChoice, .name = "choice", .kind = ControlKind::ChoiceboxEx, .left = 20, .top = 110, .width = 100,
     .height = 24},
    {.control = kLabel, .name = "label", .kind = ControlKind::LabelEx, .left = 20, .top = 140, .width = 100, .height = 20,
     .caption = "label"},
    {.control = kList, .name = "list", .kind = ControlKind::SuperlistboxEx, .left = 180, .top = 60, .width = 200,
     .height = 200},
    {.control = kHolder, .name = "holder", .kind = ControlKind::SelectthefolderEx, .left = 0, .top = 270, .width = 400,
     .height = 30, .value = 1},
    {.control = kPaged, .name = "paged", .kind = ControlKind::ImagebuttonEx, .left = 10, .top = 2, .width = 50,
     .height = 20, .page = 2, .picture = "backup_now.png"},
};

const ui::WindowTemplate kTemplate{.id = kTestWindow, .title = "kit", .width = 400, .height = 300, .skinned = true,
                                   .controls = kControls};

// One call of the event handler, kept in the order the window raised it.
struct Raised {
  Control control;
  Event event;
  ui::EventArgs args;
};

class KitTest : public testing::Test {
 protected:
  // Drops any quit still queued from an earlier test. The handler records every event and answers
  // may_close with allow_close, which is 0 unless a test sets it, so close requests are refused by
  // default. The two 100-wide columns and three rows are what the list test's cell arithmetic
  // relies on.
  void SetUp() override {
    testing_support::drop_quit();
    ASSERT_TRUE(ui.load_window(kTemplate, [this](Control c, Event e, ui::EventArgs a) -> std::int32_t {
      raised.push_back({c, e, a});
      return e == Event::may_close ? allow_close : 0;
    }));
    hwnd = ui.window_handle(kTestWindow);
    ASSERT_NE(hwnd, nullptr);
    ui.list_insert_column(kList, 1, {.width = 100, .title = "a", .kind = ui::ListCellKind::text});
    ui.list_insert_column(kList, 2, {.width = 100, .title = "b", .kind = ui::ListCellKind::button});
    for (int i = 0; i < 3; ++i) ui.list_add_row(kList);
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    testing_support::drop_quit();  // the last window's close posts one
  }

  // Integer halves of the control's client rect: a rect from 20,60 to 160,96 gives (90, 78).
  POINT centre(Control c) {
    const RECT r = ui.control_rect(c);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Sent to the window, not to the control, so the kit must find the control under the point
  // itself. SendMessage returns only after the message is handled, so any event is already in
  // `raised` on the next line.
  void press(POINT p) { SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
  void release(POINT p) { SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y)); }
  // Move, press and release at one point, in that order.
  void click(POINT p) {
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    press(p);
    release(p);
  }
  // Copies of the recorded events of one kind, in the order they were raised.
  std::vector<Raised> events(Event event) {
    std::vector<Raised> found;
    for (const Raised& r : raised)
      if (r.event == event) found.push_back(r);
    return found;
  }

  Win32UiRuntime ui;
  HWND hwnd = nullptr;
  std::vector<Raised> raised;
  // Returned for may_close: 0 keeps the window open, 1 lets it close.
  std::int32_t allow_close = 0;
};

TEST_F(KitTest, ClicksBecomeTheControlsEvents) {
  click(centre(kButton));
  click(centre(kLabel));
  ASSERT_EQ(events(Event::clicked).size(), 1u);
  EXPECT_EQ(events(Event::clicked)[0].control, kButton);
  ASSERT_EQ(events(Event::label_released).size(), 1u);

  // Pressed on the button, released elsewhere: no click.
  press(centre(kButton));
  // The release lands on the label after a press on the button, so the button raises no click.
  release(centre(kLabel));
  EXPECT_EQ(events(Event::clicked).size(), 1u);

  // A disabled button takes no clicks; a control of another page is not there.
  ui.write_property(kButton, Property::disabled, 1);
  click(centre(kButton));
  EXPECT_EQ(events(Event::clicked).size(), 1u);
  // kPaged is on page 2 while the holder shows page 1, so this click raises nothing.
  click(centre(kPaged));
  EXPECT_EQ(events(Event::clicked).size(), 1u);
  // Switching the holder to page 2 makes kPaged clickable, so the next click is the second clicked
  // event.
  ui.write_property(kHolder, Property::current_page, 2);
  click(centre(kPaged));
  ASSERT_EQ(events(Event::clicked).size(), 2u);
  EXPECT_EQ(events(Event::clicked)[1].control, kPaged);
}

TEST_F(KitTest, ChoiceBoxTogglesItsTick) {
  click(centre(kChoice));
  // std::get throws if the property comes back as another alternative, so this also checks that
  // ticked reads as an integer.
  EXPECT_EQ(std::get<std::int64_t>(ui.read_property(kChoice, Property::ticked)), 1);
  click(centre(kChoice));
  EXPECT_EQ(std::get<std::int64_t>(ui.read_property(kChoice, Property::ticked)), 0);
}

TEST_F(KitTest, ListReportsRowAndColumnOrColumnZeroAcrossCells) {
  const RECT list = ui.control_rect(kList);
  // cell(2, 2) is 150 right and 66 down from the list's corner: column 2 starts at 100, row 2 at
  // 44, plus half of each. Three rows end 132 down in a 200-high list, so a point 5 above the
  // bottom hits no row.
  const int row_height = 44;  // rows start at the list's top: it draws no title row
  const auto cell = [&](int row, int column) {
    return POINT{list.left + (column - 1) * 100 + 50, list.top + (row - 1) * row_height + row_height / 2};
  };
  click(cell(2, 2));
  press(cell(3, 1));
  release(cell(2, 1));
  click({list.left + 50, list.bottom - 5});  // below the last row: no row, no event
  const auto clicks = events(Event::item_clicked);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].args.a, 2);
  EXPECT_EQ(clicks[0].args.b, 2);
  EXPECT_EQ(clicks[1].args.a, 2) << "the row of the release";
  // b is 0 because the press was in row 3 and the release in row 2; a is the release's row.
  EXPECT_EQ(clicks[1].args.b, 0) << "press and release in different cells";
  EXPECT_EQ(ui.list_row_count(kList), 3);
  // Deleting every row keeps both columns.
  ui.list_delete_all_rows(kList);
  EXPECT_EQ(ui.list_row_count(kList), 0);
  EXPECT_EQ(ui.list_column_count(kList), 2);
}

TEST_F(KitTest, CaptionButtonsMinimiseAndClose) {
  // With a 400-wide window these are x = 347 for minimise and x = 379 for close, both at y = 19.
  const POINT minimise{400 - 6 - 32 - 15, 19}, close{400 - 6 - 15, 19};
  click(minimise);
  ASSERT_EQ(events(Event::caption_button_clicked).size(), 1u);
  EXPECT_EQ(events(Event::caption_button_clicked)[0].args.a, 1);
  EXPECT_TRUE(events(Event::may_close).empty());

  click(close);
  // The close request follows the close button's event and is not seen until the queue is pumped,
  // so pump until may_close appears.
  testing_support::pump_until(ui, [&] { return !events(Event::may_close).empty(); });
  ASSERT_EQ(events(Event::caption_button_clicked).size(), 2u);
  EXPECT_EQ(events(Event::caption_button_clicked)[1].args.a, 2);
  ASSERT_EQ(events(Event::may_close).size(), 1u) << "the close button sends the close request after its event";
  EXPECT_TRUE(IsWindow(hwnd)) << "may_close answered no";
}

// list_add_row on the worker blocks until the window thread handles it, so this thread must keep
// pumping; joining the worker before pump_until would leave both waiting on each other.
TEST_F(KitTest, WritesFromOtherThreadsArriveAndClosedWindowsIgnoreThem) {
  std::thread worker([this] {
    ui.write_property(kLabel, Property::caption, std::string("from a worker"));
    ui.list_add_row(kList);  // waits for the window thread, which is pumping below
  });
  EXPECT_TRUE(testing_support::pump_until(ui, [&] { return ui.list_row_count(kList) == 4; }));
  worker.join();
  testing_support::pump_until(
      ui, [&] { return std::get<std::string>(ui.read_property(kLabel, Property::caption)) == "from a worker"; });
  EXPECT_EQ(std::get<std::string>(ui.read_property(kLabel, Property::caption)), "from a worker");

  // may_close now answers yes, so the synchronous WM_CLOSE destroys the window before SendMessageW
  // returns.
  allow_close = 1;
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  ASSERT_EQ(events(Event::destroyed).size(), 1u);
  // Writes from this thread and from another after the destroy are both ignored: the caption reads
  // back empty and list_add_row returns 0.
  ui.write_property(kLabel, Property::caption, std::string("too late"));
  std::thread([this] { ui.write_property(kLabel, Property::caption, std::string("too late")); }).join();
  ui.process_events();  // whatever that write queued
  EXPECT_EQ(std::get<std::string>(ui.read_property(kLabel, Property::caption)), "");
  EXPECT_EQ(ui.list_add_row(kList), 0);
}

// The windows a modal window disabled are enabled again before it goes, so
// that the activation returns to them, also when its created handler closes it.
TEST_F(KitTest, AModalWindowEnablesTheOthersBeforeItGoes) {
  // load_window for a modal template returns only once that window has gone, which is why its
  // handle is already null on the check below.
  const ui::WindowTemplate modal{.id = ui::WindowId::DataBackupWindow, .title = "modal", .width = 200, .height = 100,
                                 .modal = true};
  // The first pass closes inside the created handler through SendMessageW; the second posts the
  // close, so it is handled by the modal loop after created returns.
  for (const bool close_at_once : {true, false}) {
    bool owner_enabled_at_destroy = false;
    ASSERT_TRUE(ui.load_window(modal, [&](Control c, Event e, ui::EventArgs) -> std::int32_t {
      // Only the window's own events matter here; those of its controls are ignored.
      if (c.id != 0) return 0;
      if (e == Event::created) {
        EXPECT_FALSE(IsWindowEnabled(hwnd)) << "disabled while the modal window is up";
        const HWND self = ui.window_handle(modal.id);
        if (close_at_once) SendMessageW(self, WM_CLOSE, 0, 0);
        else PostMessageW(self, WM_CLOSE, 0, 0);
      }
      if (e == Event::destroyed) owner_enabled_at_destroy = IsWindowEnabled(hwnd) != FALSE;
      return e == Event::may_close ? 1 : 0;
    }));
    EXPECT_EQ(ui.window_handle(modal.id), nullptr);
    EXPECT_TRUE(owner_enabled_at_destroy) << "close at once: " << close_at_once;
    EXPECT_TRUE(IsWindowEnabled(hwnd)) << "close at once: " << close_at_once;
  }
}

// A modal dialog: Esc asks to close only where its template says so, and a
// click on a check box is read back as its tick.
struct DialogRun {
  bool asked_to_close = false;
  std::int64_t ticked = 0;
};

// Uses its own runtime, and load_window returns only when the dialog is destroyed by the second
// timer. Both timer ticks reach the handler with c.id set to the timer's id.
DialogRun run_dialog(const ui::WindowTemplate& tpl, Control check_box) {
  Win32UiRuntime ui;
  DialogRun run;
  constexpr UINT_PTR kPressEsc = 0x7001, kLook = 0x7002;
  EXPECT_TRUE(ui.load_window(tpl, [&](Control c, Event e, ui::EventArgs) -> std::int32_t {
    HWND hwnd = ui.window_handle(tpl.id);
    // USER_TIMER_MINIMUM is the shortest interval SetTimer accepts, so the Esc press follows
    // creation almost at once.
    if (c.id == 0 && e == Event::created) SetTimer(hwnd, kPressEsc, USER_TIMER_MINIMUM, nullptr);
    if (e == Event::timer_tick && c.id == kPressEsc) {
      // Keys go to the focused control, as a person's would.
      KillTimer(hwnd, kPressEsc);
      EXPECT_NE(GetFocus(), hwnd) << "the first tab stop has the focus";
      PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
      PostMessageW(GetFocus(), WM_KEYUP, VK_ESCAPE, 0);
      // A tick comes only once the thread's posted messages are handled: the
      // keys, and the close request they may post.
      SetTimer(hwnd, kLook, USER_TIMER_MINIMUM, nullptr);
    }
    if (e == Event::may_close) run.asked_to_close = true;
    if (e == Event::timer_tick && c.id == kLook) {
      KillTimer(hwnd, kLook);
      // The check box is found by its control number as the dialog item id; BM_CLICK clicks it
      // synchronously, so its tick can be read straight after.
      HWND box = GetDlgItem(hwnd, static_cast<int>(check_box.id));
      SendMessageW(box, BM_CLICK, 0, 0);
      run.ticked = std::get<std::int64_t>(ui.read_property(check_box, Property::ticked));
      DestroyWindow(hwnd);
    }
    return 0;
  }));
  // Destroying the dialog, the runtime's last window, posts a quit; dropping it keeps it from
  // ending a later test's wait.
  testing_support::drop_quit();
  return run;
}

// Both dialogs tick their check box, but only the restore window's template lets Esc ask to close.
TEST(KitDialogs, EscClosesOnlyWhereTheTemplateSaysSo) {
  const DialogRun restore =
      run_dialog(forms::data_restore_window::window_template(), forms::data_restore_window::选择框1);
  EXPECT_TRUE(restore.asked_to_close);
  EXPECT_EQ(restore.ticked, 1);
  const DialogRun backup = run_dialog(forms::data_backup_window::window_template(), forms::data_backup_window::选择框2);
  EXPECT_FALSE(backup.asked_to_close);
  EXPECT_EQ(backup.ticked, 1);
}

TEST(KitPicture, DecodesStillAndAnimatedPicturesAndRefusesOthers) {
  // The GDI+ session lives until the end of the test, so it covers every decode below.
  kit::GdiplusSession gdiplus;
  Win32Resources resources;
  const auto running = kit::Picture::decode(resources.resource("check_running.gif"));
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->frame_count(), 18);
  EXPECT_EQ(running->width(), 24);
  const auto background = kit::Picture::decode(resources.resource("main_background.jpg"));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->frame_count(), 1);
  EXPECT_EQ(background->width(), 888);
  EXPECT_EQ(background->height(), 682);
  // Bytes that are no picture, and empty input, both give nullptr instead of a picture.
  EXPECT_EQ(kit::Picture::decode("not a picture"), nullptr);
  EXPECT_EQ(kit::Picture::decode(""), nullptr);
}

}  // namespace
}  // namespace korvane::win32
