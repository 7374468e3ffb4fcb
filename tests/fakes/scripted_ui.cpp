/*
 * Simulates a single-threaded window runtime on a virtual millisecond clock. Windows are loaded
 * from templates, which seed their properties and timers. Events reach each window's sink through
 * raise, which drops user input on disabled or hidden controls. Scheduled actions and timer ticks
 * wait until run_next_due picks the earliest one within a limit and moves the clock to it. Modal
 * windows, the message loop, process_events and pumping_wait are all loops around it. Writes,
 * message boxes, balloons, dialogs and list edits are logged for assertions.
 */
#include "fakes/scripted_ui.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace korvane::fakes {
namespace {

// Counts the code in its scope as run by a worker thread or by the window thread.
class ThreadScope {
 public:
  // Saves the flag's current value and sets the new one, and the destructor restores the saved
  // value, so nested scopes unwind correctly.
  ThreadScope(bool& on_worker, bool worker) : on_worker_(on_worker), saved_(std::exchange(on_worker, worker)) {}
  ~ThreadScope() { on_worker_ = saved_; }
  ThreadScope(const ThreadScope&) = delete;
  ThreadScope& operator=(const ThreadScope&) = delete;

 private:
  bool& on_worker_;
  bool saved_;
};

}  // namespace

bool ScriptedUi::load_window(const ui::WindowTemplate& window, ui::EventSink sink) {
  if (is_open(window.id)) return false;  // as the Win32 runtime refuses a window already open
  // A window made anew starts from its template.
  std::erase_if(properties_, [&window](const auto& entry) { return entry.first.first.window == window.id; });
  // Starting values go into properties_ before the created event is raised, so handlers read them.
  ui::for_each_starting_property(window, [this](ui::Control control, ui::Property property, ui::PropertyValue value) {
    properties_[{control, property}] = std::move(value);
  });
  // A timer with a positive interval first fires one interval after load: a window loaded at 1000
  // with an interval of 250 ticks first at 1250.
  for (const ui::ControlTemplate& c : window.controls)
    if (c.kind == ui::ControlKind::Timer && c.interval > 0) timers_[c.control] = Timer{c.interval, now_ms_ + c.interval};
  const ui::Control self = ui::window_of(window.id);
  // Only the template's address is kept, so the template must outlive the open window.
  windows_[window.id] = OpenWindow{&window, std::move(sink)};
  // Remembers exactly which windows it disabled, so destroy_window re-enables those and no others.
  if (window.modal) windows_[window.id].disabled_others = disable_windows(window.id);
  // Raised after the window is registered, so property writes made by the handler are not dropped
  // as closed-window writes.
  raise(self, ui::Event::created);
  if (window.modal) {
    // A modal window returns to its opener only once it has closed.
    while (is_open(window.id)) {
      // INT64_MAX lets the next action or tick run whatever its time. With nothing scheduled and
      // the window still open, it throws instead of hanging.
      if (!run_next_due(INT64_MAX)) throw std::logic_error("modal window would wait forever");
    }
  }
  return true;
}

void ScriptedUi::run_message_loop() {
  while (!windows_.empty()) {
    // Throws as soon as windows remain open but nothing is scheduled.
    if (!run_next_due(INT64_MAX)) throw std::logic_error("message loop would wait forever");
  }
}

void ScriptedUi::write_property(ui::Control control, ui::Property property, ui::PropertyValue value) {
  // Writes to a closed window are counted and dropped, neither stored nor logged.
  if (!windows_.count(control.window)) {
    ++closed_window_writes;
    return;
  }
  if (property == ui::Property::interval) {
    // std::get throws if an interval is written as text. A positive interval restarts the timer
    // from now (500 written at 2000 ticks first at 2500), and zero or less stops it.
    const std::int64_t interval = std::get<std::int64_t>(value);
    interval_writes.push_back(interval);
    if (interval > 0) timers_[control] = Timer{interval, now_ms_ + interval};
    else timers_.erase(control);
  }
  // Every write is logged, even one that leaves the value unchanged.
  writes.push_back({now_ms_, control, property, value});
  properties_[{control, property}] = std::move(value);
}

namespace {

// The values of type T written to one property, in the order written.
template <typename T>
std::vector<T> values_written(const std::vector<ScriptedUi::PropertyWrite>& writes, ui::Control control, ui::Property property) {
  // A value of another type written to the same property is skipped, not converted.
  std::vector<T> values;
  for (const ScriptedUi::PropertyWrite& w : writes)
    if (w.control == control && w.property == property && std::holds_alternative<T>(w.value))
      values.push_back(std::get<T>(w.value));
  return values;
}

}  // namespace

std::vector<std::string> ScriptedUi::texts_written(ui::Control control, ui::Property property) const {
  return values_written<std::string>(writes, control, property);
}

std::vector<std::int64_t> ScriptedUi::numbers_written(ui::Control control, ui::Property property) const {
  return values_written<std::int64_t>(writes, control, property);
}

ui::PropertyValue ScriptedUi::read_property(ui::Control control, ui::Property property) {
  const auto it = properties_.find({control, property});
  // Properties of a closed window are kept but read as defaults: empty text for caption, and 0 for
  // any other property.
  if (it == properties_.end() || !windows_.count(control.window)) {
    return property == ui::Property::caption ? ui::PropertyValue(std::string()) : ui::PropertyValue(std::int64_t{0});
  }
  return it->second;
}

std::int64_t ScriptedUi::number(ui::Control control, ui::Property property) {
  const ui::PropertyValue value = read_property(control, property);
  // A stored value of the other type reads as 0 here, and as empty text in text().
  return std::holds_alternative<std::int64_t>(value) ? std::get<std::int64_t>(value) : 0;
}

std::string ScriptedUi::text(ui::Control control, ui::Property property) {
  const ui::PropertyValue value = read_property(control, property);
  return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : std::string();
}

ui::MessageBoxAnswer ScriptedUi::message_box(std::string_view text, std::string_view caption, ui::MessageBoxStyle style) {
  messages.push_back({std::string(text), std::string(caption), style});
  // Task-modal: the box disables the windows of the thread that shows it; a
  // worker has none.
  const std::vector<ui::WindowId> disabled = on_worker_ ? std::vector<ui::WindowId>{} : disable_windows(std::nullopt);
  if (while_message_box) {
    // while_message_box stands for the user acting during the box, so it runs as the window thread
    // even when a worker showed the box.
    const ThreadScope user(on_worker_, false);
    while_message_box();
  }
  // Only the windows this box disabled are re-enabled, so windows already disabled by a modal stay
  // disabled.
  enable_windows(disabled);
  // Answers come from the front of the queue, and once the queue is empty every box answers ok.
  if (answers.empty()) return ui::MessageBoxAnswer::ok;
  const ui::MessageBoxAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

void ScriptedUi::show_balloon_tip(ui::Control tip, int x, int y, std::string_view text) {
  // A tip on a closed window is not recorded.
  if (is_open(tip.window)) balloons.push_back({tip, x, y, std::string(text)});
}

std::string ScriptedUi::open_file_dialog(ui::Control dialog, std::string_view initial_folder) {
  if (!is_open(dialog.window)) return {};
  file_dialog_folders.emplace_back(initial_folder);
  std::string chosen;
  if (!file_choices.empty()) {
    chosen = std::move(file_choices.front());
    file_choices.pop_front();
  }
  // No scripted choice, or an empty one, acts as a cancel and returns the current caption
  // unchanged.
  if (chosen.empty()) return text(dialog, ui::Property::caption);
  // A chosen path is stored straight into properties_, so it shows in text() but not in writes.
  properties_[{dialog, ui::Property::caption}] = chosen;
  return chosen;
}

void ScriptedUi::set_tray_icon(ui::WindowId, std::string_view icon_bytes, std::string_view tip) {
  tray_icon_present = !icon_bytes.empty();
  tray_tip = std::string(tip);
}

ui::ImageListHandle ScriptedUi::image_list_init() {
  image_lists[next_image_list_] = {};
  // Handles count up from next_image_list_. The other image-list calls use at(), which throws on a
  // handle never returned here.
  return next_image_list_++;
}

void ScriptedUi::image_list_create(ui::ImageListHandle list, int width, int height) {
  ImageList& l = image_lists.at(list);
  l.created = true;
  l.width = width;
  l.height = height;
}

void ScriptedUi::image_list_load(ui::ImageListHandle list, std::string_view image_bytes) {
  // Only non-empty image data is counted.
  if (!image_bytes.empty()) ++image_lists.at(list).images;
}

void ScriptedUi::image_list_destroy(ui::ImageListHandle list) { image_lists.at(list).destroyed = true; }

void ScriptedUi::start_thread(std::function<void()> routine) {
  const ThreadScope worker(on_worker_, true);
  // The routine runs to completion before start_thread returns, with the worker flag set, so any
  // message box it shows disables no window.
  routine();
}

void ScriptedUi::process_events() {
  // Runs everything due at or before the current time without moving the clock forward. A timer
  // that ticks is rescheduled past now, so the loop ends.
  while (run_next_due(now_ms_)) {
  }
}

bool ScriptedUi::pumping_wait(std::int32_t amount, std::int32_t unit) {
  // A negative wait counts as zero.
  const std::int64_t deadline = now_ms_ + std::max<std::int64_t>(0, ui::pumping_wait_ms(amount, unit));
  // With the clock at 1000, a 300 ms wait and a 100 ms timer due at 1050, ticks run at 1050, 1150
  // and 1250, and the wait returns at 1300.
  while (run_next_due(deadline)) {
  }
  // An inner wait may have carried the clock past this wait's own deadline.
  now_ms_ = std::max(now_ms_, deadline);
  wait_returns.push_back(now_ms_);
  return true;
}

void ScriptedUi::at(std::int64_t at_ms, std::function<void()> action) {
  // The sequence number keeps actions scheduled for the same time apart, in the order at was
  // called. An action scheduled in the past runs at the current clock.
  actions_.emplace(std::make_pair(at_ms, sequence_++), std::move(action));
}

namespace {

// Events that come from the user's mouse or keyboard on a control.
bool is_user_input(ui::Event event) {
  // Other events, such as created, timer_tick, may_close and destroyed, reach the handler whatever
  // the state of the window or control.
  return event == ui::Event::clicked || event == ui::Event::label_released || event == ui::Event::item_clicked ||
         event == ui::Event::caption_button_clicked || event == ui::Event::menu_chosen;
}

}  // namespace

bool ScriptedUi::takes_input(ui::Control control, ui::Event event) {
  const OpenWindow& open = windows_.at(control.window);
  // A missing or non-numeric property reads as 1 for visible and 0 for anything else, so controls
  // start enabled and shown.
  const auto number = [this](ui::Control c, ui::Property property) -> std::int64_t {
    const auto it = properties_.find({c, property});
    const std::int64_t* value = it == properties_.end() ? nullptr : std::get_if<std::int64_t>(&it->second);
    return value ? *value : property == ui::Property::visible ? 1 : 0;
  };
  const ui::Control self = ui::window_of(control.window);
  if (control != self) {
    if (number(control, ui::Property::disabled) != 0) return false;
    const auto& controls = open.window->controls;
    const auto c = std::find_if(controls.begin(), controls.end(), [&](const auto& t) { return t.control == control; });
    // A control outside the template is judged by its own visible property, while one in the
    // template goes through shown_on_window with the window's page holder.
    const bool shown = c == controls.end() ? number(control, ui::Property::visible) != 0
                                           : ui::shown_on_window(*c, ui::page_holder(*open.window), number);
    if (!shown) return false;
  }
  // A popup menu is a window of its own: it takes the choice while its owner is hidden or disabled.
  if (event == ui::Event::menu_chosen) return true;
  return open.enabled && number(self, ui::Property::visible) != 0;
}

std::vector<ui::WindowId> ScriptedUi::disable_windows(std::optional<ui::WindowId> except) {
  std::vector<ui::WindowId> disabled;
  for (auto& [id, open] : windows_) {
    // A nullopt except matches no id, so every enabled window is disabled. Windows that were
    // already disabled are left out of the result.
    if (id != except && open.enabled) {
      open.enabled = false;
      disabled.push_back(id);
    }
  }
  return disabled;
}

void ScriptedUi::enable_windows(const std::vector<ui::WindowId>& windows) {
  // Windows closed in the meantime are skipped.
  for (ui::WindowId id : windows)
    if (const auto it = windows_.find(id); it != windows_.end()) it->second.enabled = true;
}

std::int32_t ScriptedUi::raise(ui::Control control, ui::Event event, ui::EventArgs args) {
  const auto it = windows_.find(control.window);
  if (it == windows_.end()) return 0;
  // User input that the control cannot take is dropped and gives 0 without the handler being
  // called.
  if (is_user_input(event) && !takes_input(control, event)) return 0;
  ui::EventSink sink = it->second.sink;  // the handler may close the window
  return sink(control, event, args);
}

void ScriptedUi::request_close(ui::WindowId window) {
  // A disabled window, such as one behind a modal window or a message box, ignores the request,
  // and a closed window is never enabled.
  if (!is_enabled(window)) return;
  // The window closes only when its may_close handler returns nonzero.
  if (raise(ui::window_of(window), ui::Event::may_close) != 0) destroy_window(window);
}

void ScriptedUi::destroy_window(ui::WindowId window) {
  if (!is_open(window)) {
    ++closed_window_writes;
    return;
  }
  // Enabled again before `destroyed`, as the real modal window does.
  enable_windows(std::exchange(windows_.at(window).disabled_others, {}));
  // Raised while the window is still registered, so its handler can still write properties. The
  // window's timers and its entry are removed afterwards.
  raise(ui::window_of(window), ui::Event::destroyed);
  std::erase_if(timers_, [window](const auto& entry) { return entry.first.window == window; });
  windows_.erase(window);
}

int ScriptedUi::list_column_count(ui::Control list) {
  return is_open(list.window) ? static_cast<int>(lists[list].columns.size()) : 0;
}

void ScriptedUi::list_insert_column(ui::Control list, int position, const ui::ListColumn& column) {
  if (!is_open(list.window)) return;
  List& l = lists[list];
  // Positions are 1-based and may be one past the last column to append: with 2 columns, positions
  // 1 to 3 are valid.
  if (position < 1 || position > static_cast<int>(l.columns.size()) + 1) throw std::out_of_range("column position");
  l.columns.insert(l.columns.begin() + (position - 1), column);
  // Each row gets an empty cell at the same place, so rows stay as wide as the column list.
  for (auto& row : l.rows) row.insert(row.begin() + (position - 1), ListCell{});
}

void ScriptedUi::list_set_column(ui::Control list, int position, const ui::ListColumn& column) {
  if (!is_open(list.window)) return;
  List& l = lists[list];
  // at() throws for a position with no column.
  l.columns.at(static_cast<std::size_t>(position - 1)) = column;
  ++l.column_updates;
}

void ScriptedUi::list_delete_all_rows(ui::Control list) {
  if (is_open(list.window)) lists[list].rows.clear();
}

int ScriptedUi::list_add_row(ui::Control list) {
  if (!is_open(list.window)) return 0;
  List& l = lists[list];
  // A new row has one empty cell per column, and its 1-based index is the new row count.
  l.rows.emplace_back(l.columns.size());
  return static_cast<int>(l.rows.size());
}

int ScriptedUi::list_row_count(ui::Control list) {
  return is_open(list.window) ? static_cast<int>(lists[list].rows.size()) : 0;
}

ScriptedUi::ListCell& ScriptedUi::cell(ui::Control list, int row, int column) {
  // Rows and columns are 1-based, and at() throws outside the table.
  return lists[list].rows.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

void ScriptedUi::list_set_icon(ui::Control list, int row, int column, ui::ImageListHandle images, int image) {
  if (!is_open(list.window)) return;
  ListCell& c = cell(list, row, column);
  c.icon_list = images;
  c.icon = image;
}

void ScriptedUi::list_set_text(ui::Control list, int row, int column, std::string_view text) {
  if (is_open(list.window)) cell(list, row, column).text = std::string(text);
}

void ScriptedUi::list_set_additional_text(ui::Control list, int row, int column, std::string_view text) {
  if (is_open(list.window)) cell(list, row, column).additional_text = std::string(text);
}

void ScriptedUi::list_redraw(ui::Control list) {
  if (is_open(list.window)) ++lists[list].redraws;
}

bool ScriptedUi::is_open(ui::WindowId window) const { return windows_.count(window) != 0; }

bool ScriptedUi::is_enabled(ui::WindowId window) const {
  const auto it = windows_.find(window);
  return it != windows_.end() && it->second.enabled;
}

bool ScriptedUi::run_next_due(std::int64_t limit) {
  // Only the first entry of actions_ is considered. The earliest timer is found by a scan, and a
  // tie goes to the timer met first.
  const auto action = actions_.begin();
  auto timer = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (timer == timers_.end() || it->second.next_due < timer->second.next_due) timer = it;
  }
  const bool action_due = action != actions_.end() && action->first.first <= limit;
  const bool timer_due = timer != timers_.end() && timer->second.next_due <= limit;
  if (!action_due && !timer_due) return false;

  // An action wins a tie with a timer.
  if (action_due && (!timer_due || action->first.first <= timer->second.next_due)) {
    // The clock never moves back, so an overdue action runs at the current time.
    now_ms_ = std::max(now_ms_, action->first.first);
    // The action is moved out and erased before it runs, so it can schedule more actions or pump
    // events itself.
    auto run = std::move(action->second);
    actions_.erase(action);
    // Actions and timer ticks always run as the window thread.
    const ThreadScope window_thread(on_worker_, false);
    run();
  } else {
    const ui::Control control = timer->first;
    now_ms_ = std::max(now_ms_, timer->second.next_due);
    // The next tick is set from the new clock before the handler runs, so a late timer skips the
    // ticks it missed (interval 100, due at 1000 but reached at 1350, next at 1450), and an
    // interval written by the handler replaces it.
    timer->second.next_due = now_ms_ + timer->second.interval;
    const ThreadScope window_thread(on_worker_, false);
    raise(control, ui::Event::timer_tick);
  }
  return true;
}

}  // namespace korvane::fakes
