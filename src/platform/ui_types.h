#pragma once
// What the program and the UI runtime say to each other about windows and
// controls: identities, property names, events, and the templates as data.
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace korvane::ui {

// The fixed identity of a window template.
enum class WindowId : std::uint32_t {
  MainWindow = 0x52000001,
  RebootCountdownWindow = 0x52000002,
  DataBackupWindow = 0x52000003,
  DataRestoreWindow = 0x52000004,
  SystemBackupConfirmWindow = 0x52000005,
  SystemRestoreWindow = 0x52000006,
};

// A control, addressed by its window and its id within the window. Id 0 is the
// window itself (for `visible`, `window_position`, `caption`).
struct Control {
  WindowId window;
  std::uint32_t id;
  friend constexpr bool operator==(const Control&, const Control&) = default;
  friend constexpr auto operator<=>(const Control&, const Control&) = default;
};

constexpr Control window_of(WindowId window) { return Control{window, 0}; }

enum class Property {
  caption,            // text
  visible,            // 0/1
  disabled,           // 0/1
  current_page,       // page holder: 1-based
  progress_position,  // progress bars
  ticked,             // check boxes
  interval,           // timers, ms; 0 stops
  selected,           // image buttons: highlighted
  text_colour,        // 0x00BBGGRR
  window_position,    // window: 1 restored and centred, 2 minimised
  picture,            // picture controls: resource name
};

enum class Event {
  created,
  may_close,  // handler answers nonzero to let the window close
  destroyed,
  tray_icon_event,          // a = action
  caption_button_clicked,   // a = button number
  clicked,
  label_released,
  timer_tick,
  item_clicked,  // a = row, b = column (1-based)
  menu_chosen,
};

struct EventArgs {
  std::int32_t a = 0;
  std::int32_t b = 0;
};

using PropertyValue = std::variant<std::int64_t, std::string>;

enum class ControlKind {
  WindowEx, SelectthefolderEx, LabelEx, PictureEx, ImagebuttonEx, ButtonEx, ChoiceboxEx,
  ProgressbarEx, SuperlistboxEx, Timer, BalloonTip,
  Label, Button, CheckBox, ProgressBar, EditBox, MenuItem,
  PictureBox, TransLabel, FileDialog,
};

struct FontSpec {
  const char* name = nullptr;  // nullptr: the kit's default font
  int size = 0;
  bool underline = false;
};

struct ControlTemplate {
  Control control;
  const char* name;  // the template name, e.g. "标签EX35"
  ControlKind kind;
  int left = 0, top = 0, width = 0, height = 0;
  int page = 0;  // 0: on the window; 1..: page of the window's page holder
  const char* caption = "";
  const char* picture = nullptr;          // normal picture (resource name)
  const char* pressed_picture = nullptr;  // image buttons
  FontSpec font{};
  std::uint32_t text_colour = 0;
  bool visible = true;
  bool disabled = false;
  std::int32_t interval = 0;  // timers
  std::int32_t value = 0;     // initial position / page / state
  bool tab_stop = false;          // dialog controls reached by Tab
  const char* filter = nullptr;   // file dialogs: "label|pattern" pairs
};

struct WindowTemplate {
  WindowId id;
  const char* title;
  int width = 0, height = 0;
  bool skinned = false;  // no frame: the kit's WindowEx draws the face
  bool modal = false;
  const char* icon = nullptr;
  std::span<const ControlTemplate> controls;
  bool esc_closes = false;  // Esc sends the window a close request
};

// Hands `set(control, property, value)` every property a window made anew
// starts with: each control's caption, visibility, state, colour, picture and
// the starting value of the kinds that have one; the window's title, shown.
template <class Set>
void for_each_starting_property(const WindowTemplate& window, Set&& set) {
  for (const ControlTemplate& c : window.controls) {
    set(c.control, Property::caption, PropertyValue(std::string(c.caption ? c.caption : "")));
    set(c.control, Property::visible, PropertyValue(std::int64_t{c.visible}));
    set(c.control, Property::disabled, PropertyValue(std::int64_t{c.disabled}));
    set(c.control, Property::text_colour, PropertyValue(std::int64_t{c.text_colour}));
    if (c.picture) set(c.control, Property::picture, PropertyValue(std::string(c.picture)));
    if (c.kind == ControlKind::SelectthefolderEx) set(c.control, Property::current_page, PropertyValue(std::int64_t{c.value}));
    if (c.kind == ControlKind::ProgressbarEx || c.kind == ControlKind::ProgressBar)
      set(c.control, Property::progress_position, PropertyValue(std::int64_t{c.value}));
    if (c.kind == ControlKind::ChoiceboxEx || c.kind == ControlKind::CheckBox)
      set(c.control, Property::ticked, PropertyValue(std::int64_t{c.value}));
  }
  set(window_of(window.id), Property::caption, PropertyValue(std::string(window.title)));
  set(window_of(window.id), Property::visible, PropertyValue(std::int64_t{1}));
}

// The window's page holder, whose current page decides which paged controls
// show; nullptr when it has none.
inline const ControlTemplate* page_holder(const WindowTemplate& window) {
  const ControlTemplate* holder = nullptr;
  for (const ControlTemplate& c : window.controls)
    if (c.kind == ControlKind::SelectthefolderEx) holder = &c;
  return holder;
}

// Whether the user sees `c` on its window: visible and, when it lives on a
// page, on the current one. `number(control, property)` reads a property.
template <class Number>
bool shown_on_window(const ControlTemplate& c, const ControlTemplate* holder, Number&& number) {
  if (!number(c.control, Property::visible)) return false;
  return c.page == 0 || !holder || number(holder->control, Property::current_page) == c.page;
}

enum class MessageBoxStyle { ok = 0, ok_cancel = 1 };
enum class MessageBoxAnswer { ok = 0, cancel = 1 };

}  // namespace korvane::ui
