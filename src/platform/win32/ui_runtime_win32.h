#pragma once
// The UI runtime on Win32: windows made from their templates, a property
// store per control, timers, tray icon, menus, message boxes, the message
// loop and the pumping wait. Writes from worker threads are carried to the
// window thread; writes to a window that has gone do nothing. The controls
// are the component kit's (platform/win32/kit): windowless, painted into one
// back buffer per window, except the dialogs' buttons, check boxes and edit
// boxes, which are real child windows.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ui_runtime.h"
#include "platform/win32/kit/gdiplus_session.h"
#include "platform/win32/kit/list_box.h"
#include "platform/win32/kit/picture.h"
#include "platform/win32/kit/skin.h"
#include "platform/win32/resources_win32.h"

namespace korvane::win32 {

class Win32UiRuntime : public ui::UiRuntime {
 public:
  Win32UiRuntime();
  ~Win32UiRuntime() override;

  bool load_window(const ui::WindowTemplate& window, ui::EventSink sink) override;
  void destroy_window(ui::WindowId window) override;
  void run_message_loop() override;
  void write_property(ui::Control control, ui::Property property, ui::PropertyValue value) override;
  ui::PropertyValue read_property(ui::Control control, ui::Property property) override;
  ui::MessageBoxAnswer message_box(std::string_view text, std::string_view caption, ui::MessageBoxStyle style) override;
  bool window_exists(ui::WindowId window) override;
  void show_balloon_tip(ui::Control tip, int x, int y, std::string_view text) override;
  std::string open_file_dialog(ui::Control dialog, std::string_view initial_folder) override;
  void set_tray_icon(ui::WindowId window, std::string_view icon_bytes, std::string_view tip) override;
  void popup_menu(ui::Control top_item) override;
  ui::ImageListHandle image_list_init() override;
  void image_list_create(ui::ImageListHandle list, int width, int height) override;
  void image_list_load(ui::ImageListHandle list, std::string_view image_bytes) override;
  void image_list_destroy(ui::ImageListHandle list) override;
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

  // The window of a loaded template, or null.
  HWND window_handle(ui::WindowId window) const;
  // Where a control lies in its window's client area (for tests that click it).
  RECT control_rect(ui::Control control) const;

 private:
  struct LoadedWindow;
  struct PendingWrite {
    ui::Control control;
    ui::Property property;
    ui::PropertyValue value;
  };

  struct ListState;

  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK relay_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle_message(LoadedWindow& window, UINT message, WPARAM wparam, LPARAM lparam);

  bool on_window_thread() const { return GetCurrentThreadId() == window_thread_; }
  void apply_write(const PendingWrite& write);
  void apply_pending_writes();
  std::int32_t raise(LoadedWindow& window, ui::Control control, ui::Event event, ui::EventArgs args = {});
  void paint(LoadedWindow& window, HDC dc, const RECT& dirty);
  const ui::ControlTemplate* control_at(LoadedWindow& window, POINT point);
  void place_window(LoadedWindow& window, std::int64_t position);
  LoadedWindow* find(ui::WindowId id) const;
  std::int64_t number_locked(ui::Control control, ui::Property property) const;
  std::string text_locked(ui::Control control, ui::Property property) const;
  void forget_properties_locked(ui::WindowId window);  // mutex_ held

  // Kit helpers.
  bool shown(const LoadedWindow& window, const ui::ControlTemplate& c) const;
  RECT rect_of(const LoadedWindow& window, const ui::ControlTemplate& c) const;
  void invalidate(LoadedWindow& window, const ui::ControlTemplate* c);
  // The cell of list `c` (whose state is `list`) under `point` of the client area.
  kit::ListBox::Cell list_cell_at(const LoadedWindow& window, const ui::ControlTemplate& c, const ListState& list,
                                  POINT point) const;
  bool wants_hand(LoadedWindow& window, const ui::ControlTemplate& c) const;
  void on_mouse_move(LoadedWindow& window, POINT point);
  void on_button_down(LoadedWindow& window, POINT point);
  void on_button_up(LoadedWindow& window, POINT point);
  void on_wheel(LoadedWindow& window, POINT screen_point, int delta);
  void on_animation_tick(LoadedWindow& window);
  void show_balloon(LoadedWindow& window, const ui::ControlTemplate& c);
  bool translate_dialog_keys(MSG& msg);
  // Runs `action` on the window thread: at once there, else through the
  // relay window, waiting until it has run.
  void on_window_thread_do(const std::function<void()>& action);
  // The list `list` of a loaded window, or null; window thread only.
  ListState* find_list(ui::Control list);

  kit::GdiplusSession gdiplus_;  // before everything that draws
  Win32Resources resources_;
  kit::Skin skin_;

  DWORD window_thread_;
  HWND relay_ = nullptr;  // message-only window that receives writes from workers
  std::map<ui::WindowId, std::unique_ptr<LoadedWindow>> windows_;

  mutable std::mutex mutex_;  // guards properties_ and pending_
  std::map<std::pair<ui::Control, ui::Property>, ui::PropertyValue> properties_;
  std::vector<PendingWrite> pending_;

  struct ImageList {
    std::vector<std::unique_ptr<kit::Picture>> images;  // decoded once; null where the bytes were no picture
  };
  std::map<ui::ImageListHandle, ImageList> image_lists_;
  ui::ImageListHandle next_image_list_ = 1;
};

}  // namespace korvane::win32
