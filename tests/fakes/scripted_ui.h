#pragma once
// The scripted UI runtime: keeps every control's properties, runs a virtual
// clock, fires timers and scripted user actions inside pumping_wait and the
// message loop, answers message boxes from a script and records what was shown.
// As Windows, a modal window or a message box of the window thread disables
// the windows already open until it goes; a box shown by a worker thread
// disables none.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui_runtime.h"

namespace korvane::fakes {

class ScriptedUi : public ui::UiRuntime {
 public:
  struct ShownMessage {
    std::string text;
    std::string caption;
    ui::MessageBoxStyle style;
  };

  // --- UiRuntime ---
  bool load_window(const ui::WindowTemplate& window, ui::EventSink sink) override;
  void destroy_window(ui::WindowId window) override;
  void run_message_loop() override;
  void write_property(ui::Control control, ui::Property property, ui::PropertyValue value) override;
  ui::PropertyValue read_property(ui::Control control, ui::Property property) override;
  ui::MessageBoxAnswer message_box(std::string_view text, std::string_view caption, ui::MessageBoxStyle style) override;
  bool window_exists(ui::WindowId window) override { return is_open(window); }
  void show_balloon_tip(ui::Control tip, int x, int y, std::string_view text) override;
  // Answers with the next of `file_choices` ("" cancels), remembering the
  // last choice while the dialog's window stays open.
  std::string open_file_dialog(ui::Control dialog, std::string_view initial_folder) override;
  void set_tray_icon(ui::WindowId window, std::string_view icon_bytes, std::string_view tip) override;
  void popup_menu(ui::Control top_item) override { popped_menus.push_back(top_item); }
  ui::ImageListHandle image_list_init() override;
  void image_list_create(ui::ImageListHandle list, int width, int height) override;
  void image_list_load(ui::ImageListHandle list, std::string_view image_bytes) override;
  void image_list_destroy(ui::ImageListHandle list) override;
  // Runs it at once, on this thread, counted as a worker while it runs.
  void start_thread(std::function<void()> routine) override;
  void process_events() override;
  bool pumping_wait(std::int32_t amount, std::int32_t unit) override;
  int list_column_count(ui::Control list) override;
  void list_insert_column(ui::Control list, int position, const ui::ListColumn& column) override;
  void list_set_column(ui::Control list, int position, const ui::ListColumn& column) override;
  void list_delete_all_rows(ui::Control list) override;
  int list_add_row(ui::Control list) override;
  int list_row_count(ui::Control list) override;
  void list_set_icon(ui::Control list, int row, int column, ui::ImageListHandle images, int image) override;
  void list_set_text(ui::Control list, int row, int column, std::string_view text) override;
  void list_set_additional_text(ui::Control list, int row, int column, std::string_view text) override;
  void list_redraw(ui::Control list) override;

  // --- the script ---
  // Runs `action` on the window thread when the virtual clock reaches `at_ms`.
  void at(std::int64_t at_ms, std::function<void()> action);
  // A user action: raises `event` on `control` now (from inside the script).
  // What the user could not have done is dropped, as Windows drops it: the
  // handler does not run and 0 comes back. A click, a release, a list click or
  // a caption button needs the control shown (visible, on the current page,
  // on a shown window), enabled, and its window enabled; a menu choice needs
  // the item visible and enabled (the popup takes it, whatever its window).
  std::int32_t raise(ui::Control control, ui::Event event, ui::EventArgs args = {});
  // The user's close request to the window: `may_close`, then, when allowed,
  // `destroyed`. Dropped while a modal window or message box disables it.
  void request_close(ui::WindowId window);
  // Answers for the coming message boxes, in order; afterwards every box answers OK.
  std::deque<ui::MessageBoxAnswer> answers;
  // Runs while each message box is up, before it is answered.
  std::function<void()> while_message_box;
  // What the coming file dialogs return, in order; "" is a cancel, as is every dialog after them.
  std::deque<std::string> file_choices;

  // --- what happened ---
  std::int64_t now_ms() const { return now_ms_; }
  bool is_open(ui::WindowId window) const;
  // Open and not disabled by a modal window or a message box.
  bool is_enabled(ui::WindowId window) const;
  std::int64_t number(ui::Control control, ui::Property property);
  std::string text(ui::Control control, ui::Property property);

  std::vector<ShownMessage> messages;
  std::vector<ui::Control> popped_menus;
  std::vector<std::int64_t> interval_writes;  // every interval written, in order
  struct PropertyWrite {
    std::int64_t at_ms;
    ui::Control control;
    ui::Property property;
    ui::PropertyValue value;
  };
  std::vector<PropertyWrite> writes;  // every write to an open window, in order
  int closed_window_writes = 0;  // writes to and destroys of a window that is not open
  // The values written to one property of a control, in order.
  std::vector<std::string> texts_written(ui::Control control, ui::Property property = ui::Property::caption) const;
  std::vector<std::int64_t> numbers_written(ui::Control control, ui::Property property) const;
  struct Balloon {
    ui::Control tip;
    int x, y;
    std::string text;
  };
  std::vector<Balloon> balloons;
  std::vector<std::string> file_dialog_folders;  // the initial folder of every dialog shown
  bool tray_icon_present = false;
  std::string tray_tip;
  struct ImageList {
    bool created = false;
    bool destroyed = false;
    int width = 0, height = 0;
    int images = 0;
  };
  std::map<ui::ImageListHandle, ImageList> image_lists;
  std::vector<std::int64_t> wait_returns;  // virtual time at which each pumping_wait returned
  struct ListCell {
    std::string text;
    std::string additional_text;
    ui::ImageListHandle icon_list = 0;  // 0: no icon
    int icon = 0;
  };
  struct List {
    std::vector<ui::ListColumn> columns;
    std::vector<std::vector<ListCell>> rows;  // rows[0] is row 1; one cell per column
    int column_updates = 0;                   // list_set_column calls
    int redraws = 0;
  };
  // Every list written to. A row or column out of range throws: the program
  // addressed a cell that does not exist.
  std::map<ui::Control, List> lists;
  List& list(ui::Control control) { return lists[control]; }

 private:
  struct OpenWindow {
    const ui::WindowTemplate* window;
    ui::EventSink sink;
    bool enabled = true;
    std::vector<ui::WindowId> disabled_others;  // what this modal window disabled while it is up
  };
  struct Timer {
    std::int64_t interval = 0;
    std::int64_t next_due = 0;
  };

  // Runs the next scripted action or timer tick due at or before `limit`;
  // false when there is none.
  bool run_next_due(std::int64_t limit);
  ListCell& cell(ui::Control list, int row, int column);
  // Whether the user can give `event` to `control` (see `raise`).
  bool takes_input(ui::Control control, ui::Event event);
  // Disables every enabled open window but `except`; the ones it disabled.
  std::vector<ui::WindowId> disable_windows(std::optional<ui::WindowId> except);
  void enable_windows(const std::vector<ui::WindowId>& windows);

  std::int64_t now_ms_ = 0;
  bool on_worker_ = false;  // inside a start_thread routine, not in what it pumps
  std::uint64_t sequence_ = 0;
  std::multimap<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> actions_;
  std::map<ui::Control, Timer> timers_;
  std::map<ui::WindowId, OpenWindow> windows_;
  std::map<std::pair<ui::Control, ui::Property>, ui::PropertyValue> properties_;
  ui::ImageListHandle next_image_list_ = 1;
};

}  // namespace korvane::fakes
