// The scripted runtime drops what a user could not have done: input to a
// control on a page not showing, to a hidden window, or to a window that a
// modal window or a message box has disabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "fakes/scripted_ui.h"

namespace korvane::fakes {
namespace {

using ui::ControlKind;
using ui::Event;
using ui::Property;
using ui::WindowId;

// Both dialog templates below are modal, so while either is up, input to the windows under it is
// dropped.
constexpr WindowId kMain = WindowId::MainWindow;
constexpr WindowId kDialog = WindowId::DataBackupWindow;
constexpr WindowId kInnerDialog = WindowId::SystemRestoreWindow;

// kOnPage1 and kOnPage2 sit on pages 1 and 2 of kPages. kOffPages belongs to no page, so only
// window-level rules apply to it.
constexpr ui::Control kPages{kMain, 1}, kOnPage1{kMain, 2}, kOnPage2{kMain, 3}, kOffPages{kMain, 4},
    kFace{kMain, 5}, kMenuItem{kMain, 6}, kDialogButton{kDialog, 1}, kInnerButton{kInnerDialog, 1};

// `.value = 1` on the page control means page 1 is showing when the window loads.
const ui::ControlTemplate kMainControls[] = {
    {.control = kPages, .name = "pages", .kind = ControlKind::SelectthefolderEx, .value = 1},
    {.control = kOnPage1, .name = "on page 1", .kind = ControlKind::ImagebuttonEx, .page = 1},
    {.control = kOnPage2, .name = "on page 2", .kind = ControlKind::ImagebuttonEx, .page = 2},
    {.control = kOffPages, .name = "off the pages", .kind = ControlKind::ButtonEx},
    {.control = kFace, .name = "face", .kind = ControlKind::WindowEx},
    {.control = kMenuItem, .name = "menu item", .kind = ControlKind::MenuItem},
};
const ui::ControlTemplate kDialogControls[] = {{.control = kDialogButton, .name = "button", .kind = ControlKind::Button}};
const ui::ControlTemplate kInnerControls[] = {{.control = kInnerButton, .name = "button", .kind = ControlKind::Button}};

const ui::WindowTemplate kMainWindow{.id = kMain, .title = "main", .controls = kMainControls};
const ui::WindowTemplate kDialogWindow{.id = kDialog, .title = "dialog", .modal = true, .controls = kDialogControls};
const ui::WindowTemplate kInnerWindow{.id = kInnerDialog, .title = "inner", .modal = true, .controls = kInnerControls};

// The main window open on page 1, and the situations a user's attempt is made in.
struct Desk {
  using Attempt = std::function<void()>;
  using Situation = void (Desk::*)(const Attempt&);

  // The main window loads non-modal, so this returns and each Desk starts with it open on page 1.
  Desk() { EXPECT_TRUE(ui.load_window(kMainWindow, sink())); }

  // Records each event that reaches a window. The cases count these records to tell delivered
  // input from dropped input.
  ui::EventSink sink() {
    return [this](ui::Control control, Event event, ui::EventArgs) {
      seen.emplace_back(control, event);
      return 1;  // lets every close through
    };
  }
  // Opens a modal dialog; `inside` runs while it is up, then it closes.
  void with_modal(const ui::WindowTemplate& window, const Attempt& inside) {
    // The action is due at once, so it runs when the modal load starts pumping. It then destroys
    // the dialog, and that lets load_window return. `inside` is captured by copy because callers
    // pass temporary lambdas.
    ui.at(ui.now_ms(), [this, &window, inside] {
      inside();
      ui.destroy_window(window.id);
    });
    ui.load_window(window, sink());
  }

  void as_is(const Attempt& attempt) { attempt(); }
  void on_page_2(const Attempt& attempt) {
    ui.write_property(kPages, Property::current_page, 2);
    attempt();
  }
  void window_hidden(const Attempt& attempt) {
    ui.write_property(ui::window_of(kMain), Property::visible, 0);
    attempt();
  }
  void behind_modal(const Attempt& attempt) { with_modal(kDialogWindow, attempt); }
  void modal_closed(const Attempt& attempt) {
    // with_modal returns only after the dialog is destroyed, so the attempt is made once the main
    // window is enabled again.
    with_modal(kDialogWindow, [] {});
    attempt();
  }
  void modal_over_modal(const Attempt& attempt) {
    // The attempt runs while the inner dialog is over the outer one, and both are over the main
    // window.
    with_modal(kDialogWindow, [&] { with_modal(kInnerWindow, attempt); });
  }
  void inner_modal_closed(const Attempt& attempt) {
    with_modal(kDialogWindow, [&] {
      with_modal(kInnerWindow, [] {});
      attempt();
    });
  }
  void under_message_box(const Attempt& attempt) {
    // The box's answer comes only after `while_message_box` has run, so the attempt is made while
    // the box disables its owner.
    ui.while_message_box = attempt;
    ui.message_box("box", "caption", ui::MessageBoxStyle::ok);
  }
  void under_workers_message_box(const Attempt& attempt) {
    // The box is shown from a worker thread. The table expects main-window input to still be
    // delivered then.
    ui.start_thread([&] { under_message_box(attempt); });
  }

  ScriptedUi ui;
  std::vector<std::pair<ui::Control, Event>> seen;
};

TEST(ScriptedInput, ReachesOnlyWhatTheUserCanReach) {
  // Each case names a situation to set up, the input to try and whether the sink should see it
  // exactly once.
  const struct {
    const char* what;
    Desk::Situation situation;
    ui::Control control;
    Event event;  // may_close: a close request to the control's window
    bool delivered;
  } cases[] = {
      {"a button on the current page", &Desk::as_is, kOnPage1, Event::clicked, true},
      {"a button on another page", &Desk::as_is, kOnPage2, Event::clicked, false},
      {"that page once shown", &Desk::on_page_2, kOnPage2, Event::clicked, true},
      {"the page left", &Desk::on_page_2, kOnPage1, Event::clicked, false},
      {"a control off the pages", &Desk::on_page_2, kOffPages, Event::clicked, true},
      {"a hidden window's control", &Desk::window_hidden, kOffPages, Event::clicked, false},
      {"a hidden window's tray menu", &Desk::window_hidden, kMenuItem, Event::menu_chosen, true},
      {"a control behind a modal", &Desk::behind_modal, kOffPages, Event::clicked, false},
      {"a list behind a modal", &Desk::behind_modal, kOnPage1, Event::item_clicked, false},
      {"a caption button behind a modal", &Desk::behind_modal, kFace, Event::caption_button_clicked, false},
      {"a close behind a modal", &Desk::behind_modal, ui::window_of(kMain), Event::may_close, false},
      {"the tray menu behind a modal", &Desk::behind_modal, kMenuItem, Event::menu_chosen, true},
      {"the modal itself", &Desk::behind_modal, kDialogButton, Event::clicked, true},
      {"the modal's close", &Desk::behind_modal, ui::window_of(kDialog), Event::may_close, true},
      {"a control once the modal closed", &Desk::modal_closed, kOffPages, Event::clicked, true},
      {"a modal under another modal", &Desk::modal_over_modal, kDialogButton, Event::clicked, false},
      {"the window under both", &Desk::modal_over_modal, kOffPages, Event::clicked, false},
      {"the top modal", &Desk::modal_over_modal, kInnerButton, Event::clicked, true},
      {"the first modal once the second closed", &Desk::inner_modal_closed, kDialogButton, Event::clicked,
       true},
      {"the window while the first modal stays", &Desk::inner_modal_closed, kOffPages, Event::clicked, false},
      {"a control under a message box", &Desk::under_message_box, kOffPages, Event::clicked, false},
      {"a close under a message box", &Desk::under_message_box, ui::window_of(kMain), Event::may_close,
       false},
      {"a control under a worker's message box", &Desk::under_workers_message_box, kOffPages,
       Event::clicked, true},
  };
  // A new Desk for each case, so the windows, pages and recorded events never carry over from a
  // previous case.
  for (const auto& c : cases) {
    Desk desk;
    (desk.*c.situation)([&] {
      // A close is tried through request_close on the control's window. Every other event is
      // raised on the control itself.
      if (c.event == Event::may_close) desk.ui.request_close(c.control.window);
      else desk.ui.raise(c.control, c.event);
    });
    const auto& seen = desk.seen;
    // An exact count of 1 makes a duplicated delivery fail too, not just a missing one.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::pair(c.control, c.event)), c.delivered ? 1 : 0) << c.what;
  }
}

}  // namespace
}  // namespace korvane::fakes
