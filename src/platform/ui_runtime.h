#pragma once
// The application runtime as the program sees it: windows created from their
// templates, control properties, events delivered to the program, message
// boxes, tray, timers, threads and the waits that keep windows alive.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui_types.h"

namespace korvane::ui {

// Called on the window thread for every event of a loaded window; its result
// answers events that ask for one (`may_close`).
using EventSink = std::function<std::int32_t(Control control, Event event, EventArgs args)>;

using ImageListHandle = std::uint32_t;

// What the cells of one list column show.
enum class ListCellKind { icon, text, button };

// How a column of the kit's list (SuperlistboxEx) draws its cells. Fonts and
// the button skin are borrowed from other controls of the same window.
struct ListColumn {
  int width = 0;
  std::string title;
  ListCellKind kind = ListCellKind::text;
  int icon_width = 0, icon_height = 0;        // icon cells
  std::optional<Control> text_font_of;        // the control whose font draws the text
  std::uint32_t text_colour = 0;              // 0x00BBGGRR
  std::optional<Control> additional_font_of;  // the same for the additional text under it
  std::uint32_t additional_colour = 0;
  std::optional<Control> button_skin_of;      // button cells wear this control's skin
};

class UiRuntime {
 public:
  virtual ~UiRuntime() = default;

  // Creates the window from its template and shows it. A modal window returns
  // only after it has closed; a non-modal one returns once it exists. The
  // `created` event has run when either returns. False when it cannot be made.
  virtual bool load_window(const WindowTemplate& window, EventSink sink) = 0;

  // Closes a loaded window without raising its `may_close`; its `destroyed`
  // runs on the window thread. From any thread; nothing when it is not open.
  virtual void destroy_window(WindowId window) = 0;

  // Dispatches events until no loaded window is left.
  virtual void run_message_loop() = 0;

  // Writes reach the window thread from any thread; writes to a window that
  // has closed do nothing. Reads of a closed window give 0 or the empty text.
  virtual void write_property(Control control, Property property, PropertyValue value) = 0;
  virtual PropertyValue read_property(Control control, Property property) = 0;

  virtual MessageBoxAnswer message_box(std::string_view text, std::string_view caption, MessageBoxStyle style) = 0;

  // Whether the window is loaded and has not been destroyed.
  virtual bool window_exists(WindowId window) = 0;

  // Shows the balloon tip `tip` with `text` as plain text (no icon), pointing
  // at (x, y) screen pixels from the top-left corner of the tip's window.
  virtual void show_balloon_tip(Control tip, int x, int y, std::string_view text) = 0;

  // Shows the open-file dialog of the file-dialog control `dialog`, starting
  // in `initial_folder`. Returns the file chosen now or, when the user
  // cancels, the last one chosen while the dialog's window has been open
  // (empty before the first choice).
  virtual std::string open_file_dialog(Control dialog, std::string_view initial_folder) = 0;

  // Adds or changes the window's notification-area icon; empty `icon_bytes` removes it.
  virtual void set_tray_icon(WindowId window, std::string_view icon_bytes, std::string_view tip) = 0;

  // Shows the sub-items of menu item `top_item` at the mouse cursor; a chosen
  // item raises its `menu_chosen` event.
  virtual void popup_menu(Control top_item) = 0;

  // The component kit's image list.
  virtual ImageListHandle image_list_init() = 0;
  virtual void image_list_create(ImageListHandle list, int width, int height) = 0;
  virtual void image_list_load(ImageListHandle list, std::string_view image_bytes) = 0;
  virtual void image_list_destroy(ImageListHandle list) = 0;

  // Runs `routine` on a new detached thread.
  virtual void start_thread(std::function<void()> routine) = 0;

  // Dispatches every window message that is waiting, then returns.
  virtual void process_events() = 0;

  // Waits `amount` units (0 ms, 1 s, 2 min, 3 h; any other unit counts as
  // that many ms per amount) while dispatching window messages. Waits nest.
  virtual bool pumping_wait(std::int32_t amount, std::int32_t unit) = 0;

  // The kit's list. Rows and columns count from 1; a cell of a button column
  // raises the list's `item_clicked` with its row and column. Each operation
  // on a list of a closed window does nothing.
  virtual int list_column_count(Control list) = 0;
  virtual void list_insert_column(Control list, int position, const ListColumn& column) = 0;
  virtual void list_set_column(Control list, int position, const ListColumn& column) = 0;
  virtual void list_delete_all_rows(Control list) = 0;
  // Adds an empty row at the end; its number, or 0 when it could not be added.
  virtual int list_add_row(Control list) = 0;
  virtual int list_row_count(Control list) = 0;
  virtual void list_set_icon(Control list, int row, int column, ImageListHandle images, int image) = 0;
  virtual void list_set_text(Control list, int row, int column, std::string_view text) = 0;
  virtual void list_set_additional_text(Control list, int row, int column, std::string_view text) = 0;
  // Redraws the list and repaints it at once.
  virtual void list_redraw(Control list) = 0;
};

// Milliseconds per unit of pumping_wait.
constexpr double pumping_wait_unit_ms(std::int32_t unit) {
  switch (unit) {
    case 0: return 1;
    case 1: return 1000;
    case 2: return 60000;
    case 3: return 3600000;
    default: return unit;
  }
}

// The wait as a count of milliseconds, cut toward zero; 0 or less has passed already.
constexpr std::int64_t pumping_wait_ms(std::int32_t amount, std::int32_t unit) {
  return static_cast<std::int64_t>(static_cast<double>(amount) * pumping_wait_unit_ms(unit));
}

}  // namespace korvane::ui
