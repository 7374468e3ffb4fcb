/*
 * Turns window templates into Win32 windows and runs them. load_window builds a LoadedWindow,
 * seeds the properties_ map and creates the window, handing it the LoadedWindow through
 * WM_NCCREATE; only native controls get windows of their own, while the rest are painted and
 * hit-tested here from properties_. Property writes from other threads queue in pending_ under
 * mutex_ and are applied on the window thread after a post to a message-only relay window. List
 * calls run synchronously on that thread through on_window_thread_do. Events reach each window's
 * EventSink through raise. WM_NCDESTROY removes a window and its properties, and the last window's
 * removal posts the quit that ends run_message_loop.
 */
#include "platform/win32/ui_runtime_win32.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/win32/kit/back_buffer.h"
#include "platform/win32/kit/balloon_tip.h"
#include "platform/win32/kit/file_dialog.h"
#include "platform/win32/kit/list_box.h"
#include "platform/win32/kit/native_controls.h"
#include "platform/win32/kit/paint.h"
#include "platform/win32/utf.h"
#include "platform/win32/wait_while_pumping.h"

namespace korvane::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"KorvaneWindow";
// Class of the message-only relay window, through which other threads hand work to the window
// thread.
constexpr wchar_t kRelayClass[] = L"KorvaneRelay";
// Posted to the relay by write_property from another thread; relay_proc then applies every queued
// write.
constexpr UINT kFlushWrites = WM_APP + 1;
// Message the tray icon's notifications arrive as; the low word of lparam carries the mouse
// message.
constexpr UINT kTrayCallback = WM_APP + 2;
// Sent with SendMessageW, never posted, so the function the pointer names is still alive while
// relay_proc calls it.
constexpr UINT kRunAction = WM_APP + 3;  // relay: wparam points at a std::function<void()>
constexpr UINT_PTR kAnimationTimer = 1;   // control timers use their control ids (0x16...)
constexpr UINT kAnimationMs = 50;         // the running check icon turns once in 0.9 s
// Each window has at most one tray icon, always under this id.
constexpr UINT kTrayIconId = 1;
constexpr std::size_t kTrayTipBytes = 62;  // measured in the ANSI (GBK) code page

// Labels get the hand cursor only when their font is underlined.
bool is_label(ui::ControlKind kind) { return kind == ui::ControlKind::LabelEx || kind == ui::ControlKind::Label; }

// Kinds with no face of their own; paint skips them.
bool drawn(ui::ControlKind kind) {
  return kind != ui::ControlKind::Timer && kind != ui::ControlKind::MenuItem && kind != ui::ControlKind::BalloonTip &&
         kind != ui::ControlKind::WindowEx && kind != ui::ControlKind::FileDialog &&
         kind != ui::ControlKind::SelectthefolderEx;
}

// A missing template gives the default font, for list columns that borrow none.
ui::FontSpec font_of(const ui::ControlTemplate* c) { return c ? c->font : ui::FontSpec{}; }

// An icon of about `size` pixels from the bytes of an .ico file, preferring
// the deepest colour.
HICON icon_from_ico_bytes(std::string_view bytes, int size) {
#pragma pack(push, 1)
  // Mirrors one 16-byte directory entry of an .ico file; the packing keeps it in the file's
  // layout.
  struct IconDirEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bit_count;
    DWORD bytes_in_image, image_offset;
  };
#pragma pack(pop)
  // The 6-byte header holds the entry count at offset 4; anything shorter cannot be an icon.
  if (bytes.size() < 6) return nullptr;
  WORD count = 0;
  std::memcpy(&count, bytes.data() + 4, 2);
  // Every directory entry must lie inside the bytes before any entry is read.
  if (bytes.size() < 6 + std::size_t{count} * sizeof(IconDirEntry)) return nullptr;
  const IconDirEntry* best = nullptr;
  int best_score = -1;
  for (WORD i = 0; i < count; ++i) {
    IconDirEntry entry;
    std::memcpy(&entry, bytes.data() + 6 + i * sizeof(IconDirEntry), sizeof entry);
    // An entry whose image runs past the end of the bytes is never chosen.
    if (std::size_t{entry.image_offset} + entry.bytes_in_image > bytes.size()) continue;
    // In the format, a stored width of 0 stands for 256 pixels.
    const int width = entry.width ? entry.width : 256;
    // An exact size always wins; otherwise each pixel of difference costs 100, and colour depth
    // (at most 32) only separates entries of equal width. At size 32: a 32 px 8-bit entry scores
    // 100008, a 48 px 32-bit entry scores 48432.
    const int score = (width == size ? 100000 : 50000 - std::abs(width - size) * 100) + entry.bit_count;
    if (score > best_score) {
      best_score = score;
      best = reinterpret_cast<const IconDirEntry*>(bytes.data() + 6 + i * sizeof(IconDirEntry));
    }
  }
  if (!best) return nullptr;
  IconDirEntry entry;
  std::memcpy(&entry, best, sizeof entry);
  auto* image = reinterpret_cast<PBYTE>(const_cast<char*>(bytes.data() + entry.image_offset));
  // TRUE asks for an icon rather than a cursor, stretched to size by size; bytes that do not
  // decode give a null icon.
  return CreateIconFromResourceEx(image, entry.bytes_in_image, TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
}

// Where a window of `width` x `height` sits centred on the work area.
POINT centred_on_work_area(int width, int height) {
  // max(0, …) keeps a window larger than the work area at its top-left corner. For example, an 800
  // px width on a 1920 px work area starting at 0 gives left = 560.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return {work.left + std::max(0, (int(work.right - work.left) - width) / 2),
          work.top + std::max(0, (int(work.bottom - work.top) - height) / 2)};
}

// Drops trailing UTF-16 units until the tip fits kTrayTipBytes in code page 936. A tip of 40
// characters that take two bytes each keeps 31 of them.
std::wstring tray_tip(std::string_view tip) {
  std::wstring wide = to_wide(tip);
  while (!wide.empty() &&
         WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr) >
             static_cast<int>(kTrayTipBytes)) {
    wide.pop_back();
  }
  return wide;
}

}  // namespace

// Hover and press state for one SuperlistboxEx; a cell with row 0 means none.
struct Win32UiRuntime::ListState {
  kit::ListBox box;
  kit::ListBox::Cell hot, pressed;
};

// Per-window state, owned by windows_ through a unique_ptr and reachable from the HWND through
// GWLP_USERDATA. WM_NCDESTROY frees it.
struct Win32UiRuntime::LoadedWindow {
  Win32UiRuntime* runtime = nullptr;
  const ui::WindowTemplate* tpl = nullptr;
  ui::EventSink sink;
  HWND hwnd = nullptr;
  bool tray_added = false;
  // Owned here. It is destroyed when set_tray_icon replaces it and at WM_DESTROY.
  HICON tray_icon = nullptr;
  // Big and small window icons, destroyed at WM_NCDESTROY.
  HICON icons[2] = {nullptr, nullptr};
  const ui::ControlTemplate* holder = nullptr;   // the page holder, if any
  const ui::ControlTemplate* face = nullptr;     // the skinned window's WindowEx
  const ui::ControlTemplate* hot = nullptr;      // under the mouse
  const ui::ControlTemplate* pressed = nullptr;  // pressed, waiting for the release
  // 0 means none; otherwise the number kit::caption_button_at gives, where button 2 closes the
  // window.
  int hot_caption_button = 0;
  int pressed_caption_button = 0;
  // Set while TrackMouseEvent is armed for this window; WM_MOUSELEAVE clears it.
  bool tracking_leave = false;
  int frame = 0;  // animation frame of animated pictures
  // Gets an entry at load for each SuperlistboxEx, so a lookup by id finds only those.
  std::map<std::uint32_t, ListState> lists;
  // Routes WM_COMMAND and colour requests from a native child to its template. native_by_id serves
  // property writes.
  std::map<HWND, const ui::ControlTemplate*> native;
  std::map<std::uint32_t, HWND> native_by_id;
  kit::BalloonTip balloon;
  kit::BackBuffer back_buffer;  // goes with the window, at WM_NCDESTROY
  std::vector<HWND> disabled_others;  // what this modal window disabled while it is up

  // Does nothing unless an add succeeded. It is called at WM_DESTROY, from the destructor and by
  // set_tray_icon when the icon bytes are empty.
  void remove_tray_icon() {
    if (!tray_added) return;
    NOTIFYICONDATAW data{sizeof data};
    data.hWnd = hwnd;
    data.uID = kTrayIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
    tray_added = false;
  }

  // Enabled again before the window goes, so that Windows hands the
  // activation back to them rather than to another program's window.
  void enable_others() {
    // A window disabled earlier may already be gone.
    for (HWND other : disabled_others)
      if (IsWindow(other)) EnableWindow(other, TRUE);
    disabled_others.clear();
  }

  ui::Control self() const { return ui::window_of(tpl->id); }
  // Linear search. The pointer returned points into tpl->controls and is valid while the template
  // lives.
  const ui::ControlTemplate* control(ui::Control c) const {
    for (const auto& t : tpl->controls)
      if (t.control == c) return &t;
    return nullptr;
  }
  // A list column with the fonts and the skin it borrows from this window's controls.
  kit::ListColumnStyle column_style(const ui::ListColumn& column) const {
    // A column may name a control to borrow a font or a button skin from. No control, or an
    // unknown one, gives the default font and no skin.
    const auto lender = [this](const std::optional<ui::Control>& c) { return c ? control(*c) : nullptr; };
    kit::ListColumnStyle style{column};
    style.text_font = font_of(lender(column.text_font_of));
    style.additional_font = font_of(lender(column.additional_font_of));
    if (const ui::ControlTemplate* skin = lender(column.button_skin_of)) {
      // A missing picture name becomes an empty string.
      style.skin = skin->picture ? skin->picture : "";
      style.skin_pressed = skin->pressed_picture ? skin->pressed_picture : "";
    }
    return style;
  }
};

// The skin loads pictures from the program's resources. The thread constructing the runtime is
// recorded as the window thread, so the runtime must be built on the thread that will pump
// messages.
Win32UiRuntime::Win32UiRuntime()
    : skin_([this](std::string_view name) { return resources_.resource(name); }),
      window_thread_(GetCurrentThreadId()) {
  WNDCLASSEXW window_class{sizeof window_class};
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kWindowClass;
  RegisterClassExW(&window_class);

  WNDCLASSEXW relay_class{sizeof relay_class};
  relay_class.lpfnWndProc = relay_proc;
  relay_class.hInstance = GetModuleHandleW(nullptr);
  relay_class.lpszClassName = kRelayClass;
  RegisterClassExW(&relay_class);
  // HWND_MESSAGE makes the relay message-only. Its runtime pointer is set only after creation,
  // which is why relay_proc checks it for null.
  relay_ = CreateWindowExW(0, kRelayClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(relay_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32UiRuntime::~Win32UiRuntime() {
  // Tray icons would otherwise stay in the notification area after the program ends.
  for (auto& [id, window] : windows_) window->remove_tray_icon();
  if (relay_) DestroyWindow(relay_);
}

// Gives nullptr for an id that is not loaded, or that has been removed at WM_NCDESTROY.
Win32UiRuntime::LoadedWindow* Win32UiRuntime::find(ui::WindowId id) const {
  const auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

HWND Win32UiRuntime::window_handle(ui::WindowId window) const {
  const LoadedWindow* loaded = find(window);
  return loaded ? loaded->hwnd : nullptr;
}

// Returns false if the id is already loaded or if the window cannot be created. For a modal
// template it returns only once the window is gone.
bool Win32UiRuntime::load_window(const ui::WindowTemplate& tpl, ui::EventSink sink) {
  if (find(tpl.id)) return false;
  auto owned = std::make_unique<LoadedWindow>();
  LoadedWindow& window = *owned;
  window.runtime = this;
  window.tpl = &tpl;
  window.sink = std::move(sink);
  {
    // The properties are seeded before the window exists, so the created handler and other threads
    // read the starting values. Leftovers from an earlier load of the same id are cleared first.
    std::lock_guard lock(mutex_);
    forget_properties_locked(tpl.id);
    ui::for_each_starting_property(tpl, [this](ui::Control control, ui::Property property, ui::PropertyValue value) {
      properties_[{control, property}] = std::move(value);
    });
    for (const ui::ControlTemplate& c : tpl.controls)
      if (c.kind == ui::ControlKind::Timer) properties_[{c.control, ui::Property::interval}] = std::int64_t{c.interval};
  }
  window.holder = ui::page_holder(tpl);
  for (const ui::ControlTemplate& c : tpl.controls) {
    if (c.kind == ui::ControlKind::WindowEx) window.face = &c;
    // operator[] creates an empty ListState for the list.
    if (c.kind == ui::ControlKind::SuperlistboxEx) window.lists[c.control.id];
  }
  // The window is inserted before it exists, so handlers run during creation can already find it.
  windows_[tpl.id] = std::move(owned);

  // A skinned window draws its whole face; a dialog has a fixed frame. The
  // template's size is the window's outer size either way.
  const DWORD style = tpl.skinned ? WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN
                                  : WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD ex_style = WS_EX_APPWINDOW | (tpl.skinned ? 0 : WS_EX_DLGMODALFRAME);
  const POINT at = centred_on_work_area(tpl.width, tpl.height);
  // &window goes in as the creation parameter. window_proc stores it at WM_NCCREATE and sets
  // window.hwnd there, before this call returns.
  window.hwnd = CreateWindowExW(ex_style, kWindowClass, to_wide(tpl.title).c_str(), style, at.x, at.y, tpl.width,
                                tpl.height, nullptr, nullptr, GetModuleHandleW(nullptr), &window);
  if (!window.hwnd) {
    // Erasing destroys the LoadedWindow that was just built.
    windows_.erase(tpl.id);
    return false;
  }
  if (tpl.icon) {
    const std::string_view ico = resources_.resource(tpl.icon);
    // A missing resource gives an empty view, and so a null icon.
    window.icons[0] = icon_from_ico_bytes(ico, GetSystemMetrics(SM_CXICON));
    window.icons[1] = icon_from_ico_bytes(ico, GetSystemMetrics(SM_CXSMICON));
    SendMessageW(window.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(window.icons[0]));
    SendMessageW(window.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(window.icons[1]));
  }
  HWND first_tab_stop = nullptr;
  for (const ui::ControlTemplate& c : tpl.controls) {
    // The timer id is the control id. An interval of 0 leaves the timer off until one is written.
    if (c.kind == ui::ControlKind::Timer && c.interval > 0) SetTimer(window.hwnd, c.control.id, c.interval, nullptr);
    // create_native_control gives null for kinds drawn by the runtime.
    if (HWND child = kit::create_native_control(window.hwnd, c, skin_.font(c.font))) {
      window.native[child] = &c;
      window.native_by_id[c.control.id] = child;
      if (!first_tab_stop && c.tab_stop && c.visible) first_tab_stop = child;
    }
  }
  // Every window gets the 50 ms animation timer, whether or not it shows an animated picture.
  SetTimer(window.hwnd, kAnimationTimer, kAnimationMs, nullptr);

  // Windows already open stay disabled while a modal window is up.
  if (tpl.modal) {
    // Only windows that are enabled now are recorded, so enable_others never enables a window that
    // something else disabled.
    for (auto& [id, other] : windows_) {
      if (id != tpl.id && IsWindowEnabled(other->hwnd)) {
        EnableWindow(other->hwnd, FALSE);
        window.disabled_others.push_back(other->hwnd);
      }
    }
  }

  const HWND hwnd = window.hwnd;
  // The window is created without WS_VISIBLE and stays hidden until after this event.
  raise(window, window.self(), ui::Event::created);
  if (IsWindow(hwnd)) {  // the created handler may have closed it
    // It is shown only if the visible property, from the template or written by the created
    // handler, is nonzero.
    if (number_locked(window.self(), ui::Property::visible)) ShowWindow(hwnd, SW_SHOW);
    if (first_tab_stop) SetFocus(first_tab_stop);
    UpdateWindow(hwnd);
  }

  // A modal window gets its own message loop, which ends when the window is destroyed.
  if (tpl.modal) {
    MSG msg;
    while (IsWindow(hwnd)) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      // On WM_QUIT (0) or an error (-1), the quit is posted again so the outer loop also stops.
      if (got <= 0) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (translate_dialog_keys(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

// DestroyWindow runs on the window thread, even when called from another thread.
void Win32UiRuntime::destroy_window(ui::WindowId id) {
  on_window_thread_do([&] {
    if (LoadedWindow* window = find(id); window && IsWindow(window->hwnd)) DestroyWindow(window->hwnd);
  });
}

// Ends when the last window is gone or a quit arrives.
void Win32UiRuntime::run_message_loop() {
  MSG msg;
  while (!windows_.empty() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (translate_dialog_keys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Only dialogs (templates that are not skinned) get IsDialogMessageW. Skinned windows receive keys
// as WM_KEYDOWN.
bool Win32UiRuntime::translate_dialog_keys(MSG& msg) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST || !msg.hwnd) return false;
  const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  for (auto& [id, window] : windows_) {
    // Tab between the dialog's controls, Esc as a cancel command.
    if (window->hwnd == root && !window->tpl->skinned) return IsDialogMessageW(root, &msg) != FALSE;
  }
  return false;
}

void Win32UiRuntime::write_property(ui::Control control, ui::Property property, ui::PropertyValue value) {
  if (!on_window_thread()) {
    {
      // Writes queue in call order, and one flush can apply several of them.
      std::lock_guard lock(mutex_);
      pending_.push_back({control, property, std::move(value)});
    }
    PostMessageW(relay_, kFlushWrites, 0, 0);
    return;
  }
  // On the window thread the write takes effect at once.
  apply_write({control, property, std::move(value)});
}

void Win32UiRuntime::apply_pending_writes() {
  std::vector<PendingWrite> writes;
  {
    std::lock_guard lock(mutex_);
    // The queue is taken whole under the lock and applied outside it, because apply_write takes
    // mutex_ itself.
    writes.swap(pending_);
  }
  for (const PendingWrite& write : writes) apply_write(write);
}

// A write to an unknown or closed window is dropped and not stored. Otherwise the value is stored
// first and then shown on screen.
void Win32UiRuntime::apply_write(const PendingWrite& write) {
  LoadedWindow* window = find(write.control.window);
  if (!window || !IsWindow(window->hwnd)) return;
  {
    std::lock_guard lock(mutex_);
    properties_[{write.control, write.property}] = write.value;
  }
  // A text value counts as 0 wherever a number is needed.
  const auto number = [&] { return std::holds_alternative<std::int64_t>(write.value) ? std::get<std::int64_t>(write.value) : 0; };
  const HWND hwnd = window->hwnd;

  // Control id 0 addresses the window itself.
  if (write.control.id == 0) {
    switch (write.property) {
      case ui::Property::visible:
        ShowWindow(hwnd, number() ? SW_SHOW : SW_HIDE);
        break;
      case ui::Property::caption:
        if (std::holds_alternative<std::string>(write.value)) SetWindowTextW(hwnd, to_wide(std::get<std::string>(write.value)).c_str());
        if (window->tpl->skinned) invalidate(*window, nullptr);
        break;
      case ui::Property::window_position:
        // 1 centres the window and 2 minimises it; other values do nothing.
        place_window(*window, number());
        break;
      default:
        break;
    }
    return;
  }
  const ui::ControlTemplate* tpl = window->control(write.control);
  if (!tpl) return;
  if (tpl->kind == ui::ControlKind::Timer && write.property == ui::Property::interval) {
    // Writing an interval restarts the timer with it; 0 stops it.
    const std::int64_t interval = number();
    // Large intervals are clamped. For example, 5000000000 ms becomes 0x7FFFFFFF ms.
    if (interval > 0) SetTimer(hwnd, write.control.id, static_cast<UINT>(std::min<std::int64_t>(interval, 0x7FFFFFFF)), nullptr);
    else KillTimer(hwnd, write.control.id);
    return;
  }
  // A native control is handed the property directly, and no repaint follows.
  if (const auto child = window->native_by_id.find(write.control.id); child != window->native_by_id.end()) {
    kit::apply_native_property(child->second, tpl->kind, write.property, write.value);
    return;
  }
  if (tpl->kind == ui::ControlKind::BalloonTip) {
    // The balloon follows the visible property just stored, showing the control's caption.
    if (number_locked(write.control, ui::Property::visible)) show_balloon(*window, *tpl);
    else window->balloon.hide();
    return;
  }
  // A page change or a control's coming and going can change what lies under it.
  const bool whole = tpl->kind == ui::ControlKind::SelectthefolderEx || write.property == ui::Property::visible;
  // A control that is now hidden stops being hot, so no click or cursor goes to it.
  if (whole && window->hot && !shown(*window, *window->hot)) window->hot = nullptr;
  // Either the whole window or only the control's box is repainted.
  invalidate(*window, whole ? nullptr : tpl);
}

// Position 1 restores a visible window, centres it on the work area and brings it forward.
// Position 2 minimises it, but only if it is visible.
void Win32UiRuntime::place_window(LoadedWindow& window, std::int64_t position) {
  const HWND hwnd = window.hwnd;
  const bool visible = number_locked(window.self(), ui::Property::visible) != 0;
  if (position == 1) {
    if (visible) ShowWindow(hwnd, SW_RESTORE);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    const POINT at = centred_on_work_area(rect.right - rect.left, rect.bottom - rect.top);
    SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (visible) SetForegroundWindow(hwnd);
  } else if (position == 2 && visible) {
    ShowWindow(hwnd, SW_MINIMIZE);
  }
}

// Takes mutex_ itself. A missing property or a text value reads as 0.
std::int64_t Win32UiRuntime::number_locked(ui::Control control, ui::Property property) const {
  std::lock_guard lock(mutex_);
  const auto it = properties_.find({control, property});
  if (it == properties_.end() || !std::holds_alternative<std::int64_t>(it->second)) return 0;
  return std::get<std::int64_t>(it->second);
}

// Captions default to an empty text and everything else to 0. Values of closed windows are gone
// from the map, so other threads also get these defaults.
ui::PropertyValue Win32UiRuntime::read_property(ui::Control control, ui::Property property) {
  const auto empty = property == ui::Property::caption ? ui::PropertyValue(std::string()) : ui::PropertyValue(std::int64_t{0});
  if (on_window_thread() && !find(control.window)) return empty;
  std::lock_guard lock(mutex_);
  const auto it = properties_.find({control, property});
  return it == properties_.end() ? empty : it->second;
}

ui::MessageBoxAnswer Win32UiRuntime::message_box(std::string_view text, std::string_view caption, ui::MessageBoxStyle style) {
  // Task-modal: every window of the program is disabled while the box is up.
  const UINT type = (style == ui::MessageBoxStyle::ok_cancel ? MB_OKCANCEL : MB_OK) | MB_TASKMODAL | MB_SETFOREGROUND;
  // Any answer other than IDOK, including closing the box, counts as cancel.
  const int answer = MessageBoxW(nullptr, to_wide(text).c_str(), to_wide(caption).c_str(), type);
  return answer == IDOK ? ui::MessageBoxAnswer::ok : ui::MessageBoxAnswer::cancel;
}

bool Win32UiRuntime::window_exists(ui::WindowId id) {
  const LoadedWindow* window = find(id);
  return window && IsWindow(window->hwnd);
}

// Empty icon bytes remove the tray icon. Each call builds a fresh icon and destroys the old one
// only after the shell has the new one. A failed add is tried again on the next call.
void Win32UiRuntime::set_tray_icon(ui::WindowId id, std::string_view icon_bytes, std::string_view tip) {
  LoadedWindow* window = find(id);
  if (!window) return;
  if (icon_bytes.empty()) {
    window->remove_tray_icon();
    return;
  }
  NOTIFYICONDATAW data{sizeof data};
  data.hWnd = window->hwnd;
  data.uID = kTrayIconId;
  HICON icon = icon_from_ico_bytes(icon_bytes, GetSystemMetrics(SM_CXSMICON));
  // Icon bytes that do not decode leave the icon unchanged: NIF_ICON is left out.
  data.uFlags = NIF_MESSAGE | NIF_TIP | (icon ? NIF_ICON : 0);
  data.uCallbackMessage = kTrayCallback;
  data.hIcon = icon;
  const std::wstring wide_tip = tray_tip(tip);
  // The copy stops one short of the buffer, and the zeroed last element ends the text.
  wcsncpy(data.szTip, wide_tip.c_str(), std::size(data.szTip) - 1);
  if (!window->tray_added) window->tray_added = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  else Shell_NotifyIconW(NIM_MODIFY, &data);
  if (window->tray_icon) DestroyIcon(window->tray_icon);
  window->tray_icon = icon;
}

// Items are the MenuItems whose value equals the top item's id. Their command ids are 1 to n in
// template order.
void Win32UiRuntime::popup_menu(ui::Control top_item) {
  LoadedWindow* window = find(top_item.window);
  if (!window) return;
  HMENU menu = CreatePopupMenu();
  std::vector<ui::Control> items;
  for (const ui::ControlTemplate& c : window->tpl->controls) {
    if (c.kind == ui::ControlKind::MenuItem && static_cast<std::uint32_t>(c.value) == top_item.id) {
      items.push_back(c.control);
      AppendMenuW(menu, MF_STRING, items.size(), to_wide(c.caption).c_str());
    }
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  // The menu must belong to the foreground window to close when the user clicks elsewhere.
  SetForegroundWindow(window->hwnd);
  // TPM_RETURNCMD makes the call return the chosen id directly, or 0 when the menu is dismissed.
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                       cursor.x + 3, cursor.y + 3, 0, window->hwnd, nullptr));
  PostMessageW(window->hwnd, WM_NULL, 0, 0);
  DestroyMenu(menu);
  // 0 and unknown ids raise nothing. Id n maps to items[n - 1].
  if (chosen >= 1 && chosen <= items.size()) raise(*window, items[chosen - 1], ui::Event::menu_chosen);
}

// Handles count up and are never reused, even after image_list_destroy.
ui::ImageListHandle Win32UiRuntime::image_list_init() {
  image_lists_[next_image_list_] = {};
  return next_image_list_++;
}

// The images are drawn at the size their list column gives its icons.
void Win32UiRuntime::image_list_create(ui::ImageListHandle list, int /*width*/, int /*height*/) {
  // The width and height are ignored; the list is only emptied.
  const auto it = image_lists_.find(list);
  if (it != image_lists_.end()) it->second.images.clear();
}

// Each load appends, so the nth load is image n, as paint's 1-based lookup expects.
void Win32UiRuntime::image_list_load(ui::ImageListHandle list, std::string_view image_bytes) {
  const auto it = image_lists_.find(list);
  // Bytes that are no picture keep their number, with nothing to draw.
  if (it != image_lists_.end() && !image_bytes.empty()) it->second.images.push_back(kit::Picture::decode(image_bytes));
}

void Win32UiRuntime::image_list_destroy(ui::ImageListHandle list) { image_lists_.erase(list); }

// Detached: nothing joins the thread, and the runtime is not told when it ends.
void Win32UiRuntime::start_thread(std::function<void()> routine) { std::thread(std::move(routine)).detach(); }

// Dispatches only what is already queued and never blocks.
void Win32UiRuntime::process_events() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave the quit for the loop that owns it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (translate_dialog_keys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A negative due time is relative, in 100 ns units. For example, 2 units of 1000 ms give
// -20000000. Messages are pumped until the timer fires. The method returns true even if no timer
// could be made.
bool Win32UiRuntime::pumping_wait(std::int32_t amount, std::int32_t unit) {
  const LARGE_INTEGER due{.QuadPart = -static_cast<LONGLONG>(static_cast<double>(amount) * ui::pumping_wait_unit_ms(unit) * 10000.0)};
  HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  if (!timer) return true;
  if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) wait_while_pumping(timer, [this] { process_events(); });
  CloseHandle(timer);
  return true;
}

std::int32_t Win32UiRuntime::raise(LoadedWindow& window, ui::Control control, ui::Event event, ui::EventArgs args) {
  // Without a sink the result is 0, which WM_CLOSE treats as a refusal.
  ui::EventSink sink = window.sink;  // the handler may close the window
  return sink ? sink(control, event, args) : 0;
}

// The caller holds mutex_. Every control of the window goes, the window's own entries included.
void Win32UiRuntime::forget_properties_locked(ui::WindowId window) {
  std::erase_if(properties_, [window](const auto& entry) { return entry.first.first.window == window; });
}

// Takes mutex_ itself. A missing property or a number value reads as an empty text.
std::string Win32UiRuntime::text_locked(ui::Control control, ui::Property property) const {
  std::lock_guard lock(mutex_);
  const auto it = properties_.find({control, property});
  if (it == properties_.end() || !std::holds_alternative<std::string>(it->second)) return {};
  return std::get<std::string>(it->second);
}

// --- the component kit's windowless controls ---

bool Win32UiRuntime::shown(const LoadedWindow& window, const ui::ControlTemplate& c) const {
  // Whether a control is shown is decided from its properties and the page holder.
  return ui::shown_on_window(c, window.holder, [this](ui::Control control, ui::Property property) {
    return number_locked(control, property);
  });
}

// Controls on a page (page != 0) sit relative to the page holder. For example, a holder at (10,
// 40) puts a control at (5, 5) at (15, 45).
RECT Win32UiRuntime::rect_of(const LoadedWindow& window, const ui::ControlTemplate& c) const {
  const bool paged = c.page != 0 && window.holder;
  const int x = c.left + (paged ? window.holder->left : 0), y = c.top + (paged ? window.holder->top : 0);
  return RECT{x, y, x + c.width, y + c.height};
}

RECT Win32UiRuntime::control_rect(ui::Control control) const {
  const LoadedWindow* window = find(control.window);
  const ui::ControlTemplate* c = window ? window->control(control) : nullptr;
  return c ? rect_of(*window, *c) : RECT{};
}

// nullptr repaints the whole window. The background is never erased, since painting covers
// everything.
void Win32UiRuntime::invalidate(LoadedWindow& window, const ui::ControlTemplate* c) {
  if (!c) {
    InvalidateRect(window.hwnd, nullptr, FALSE);
    return;
  }
  const RECT r = rect_of(window, *c);
  InvalidateRect(window.hwnd, &r, FALSE);
}

// Only shown controls that take clicks count. Among overlapping ones, the last in the template
// wins.
const ui::ControlTemplate* Win32UiRuntime::control_at(LoadedWindow& window, POINT point) {
  const ui::ControlTemplate* hit = nullptr;
  for (const auto& c : window.tpl->controls) {
    if (!kit::takes_clicks(c.kind) || !shown(window, c)) continue;
    const RECT r = rect_of(window, c);
    if (PtInRect(&r, point)) hit = &c;  // the last painted lies on top
  }
  return hit;
}

// Paints the face, then each drawn, windowless, shown control in template order. Controls outside
// the dirty rectangle are skipped.
void Win32UiRuntime::paint(LoadedWindow& window, HDC dc, const RECT& dirty) {
  RECT client{};
  GetClientRect(window.hwnd, &client);
  kit::Canvas canvas{dc, skin_};
  const auto view_of = [&](const ui::ControlTemplate& c) {
    kit::ControlView view;
    view.tpl = &c;
    view.box = rect_of(window, c);
    view.caption = text_locked(c.control, ui::Property::caption);
    view.picture = text_locked(c.control, ui::Property::picture);
    view.colour = static_cast<COLORREF>(number_locked(c.control, ui::Property::text_colour));
    view.disabled = number_locked(c.control, ui::Property::disabled) != 0;
    view.selected = number_locked(c.control, ui::Property::selected) != 0;
    view.ticked = number_locked(c.control, ui::Property::ticked) != 0;
    view.position = number_locked(c.control, ui::Property::progress_position);
    // While another control is pressed, no other control lights up.
    view.hot = window.hot == &c && !view.disabled && (!window.pressed || window.pressed == &c);
    // A pressed control looks pressed only while the mouse is over it.
    view.pressed = window.pressed == &c && view.hot;
    view.frame = window.frame;
    return view;
  };

  if (window.tpl->skinned && window.face) {
    // A caption button lights up only when none is pressed, and looks pressed only while the mouse
    // is back over it.
    const int hot_button = window.pressed_caption_button ? 0 : window.hot_caption_button;
    const int pressed_button = window.pressed_caption_button == window.hot_caption_button ? window.pressed_caption_button : 0;
    kit::paint_window_face(canvas, view_of(*window.face), text_locked(window.self(), ui::Property::caption),
                           window.tpl->width, hot_button, pressed_button);
  } else {
    kit::paint_dialog_face(canvas, client);
  }
  for (const auto& c : window.tpl->controls) {
    if (!drawn(c.kind) || kit::is_native(c.kind) || !shown(window, c)) continue;
    const RECT box = rect_of(window, c);
    RECT overlap{};
    if (!IntersectRect(&overlap, &box, &dirty)) continue;
    if (c.kind == ui::ControlKind::SuperlistboxEx) {
      // The entry was made at load.
      const ListState& list = window.lists[c.control.id];
      const auto image = [this](ui::ImageListHandle images, int index) -> const kit::Picture* {
        const auto it = image_lists_.find(images);
        // Image numbers are 1-based: 0, an unknown list or an index past the end draws nothing.
        if (it == image_lists_.end() || index < 1 || index > static_cast<int>(it->second.images.size())) return nullptr;
        return it->second.images[index - 1].get();
      };
      list.box.paint(canvas, box, image, list.hot, list.pressed);
      continue;
    }
    kit::paint_control(canvas, view_of(c));
  }
}

kit::ListBox::Cell Win32UiRuntime::list_cell_at(const LoadedWindow& window, const ui::ControlTemplate& c,
                                                const ListState& list, POINT point) const {
  const RECT r = rect_of(window, c);
  // cell_at works in coordinates relative to the list's top-left corner.
  return list.box.cell_at({point.x - r.left, point.y - r.top}, {c.width, c.height});
}

// Enabled clickable controls get the hand cursor. Labels get it only when underlined, and lists
// only over a cell in a button column.
bool Win32UiRuntime::wants_hand(LoadedWindow& window, const ui::ControlTemplate& c) const {
  if (number_locked(c.control, ui::Property::disabled)) return false;
  if (is_label(c.kind)) return c.font.underline;  // links look like links
  if (c.kind == ui::ControlKind::SuperlistboxEx) {
    const ListState& list = window.lists[c.control.id];
    const kit::ListColumnStyle* column = list.box.column(list.hot.column);
    return column && column->column.kind == ui::ListCellKind::button;
  }
  return true;
}

void Win32UiRuntime::on_mouse_move(LoadedWindow& window, POINT point) {
  // Armed once per entry into the window. WM_MOUSELEAVE clears the flag and passes (-1, -1), which
  // hits nothing and clears the hot control.
  if (!window.tracking_leave) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window.hwnd, 0};
    window.tracking_leave = TrackMouseEvent(&track) != FALSE;
  }
  const int caption_button = window.tpl->skinned ? kit::caption_button_at(window.tpl->width, point) : 0;
  // The old and the new caption button are both repainted.
  if (caption_button != window.hot_caption_button) {
    for (int button : {caption_button, window.hot_caption_button}) {
      if (!button) continue;
      const RECT r = kit::caption_button_rect(window.tpl->width, button);
      InvalidateRect(window.hwnd, &r, FALSE);
    }
    window.hot_caption_button = caption_button;
  }
  // While the mouse is over a caption button, no control is hot.
  const ui::ControlTemplate* hot = caption_button ? nullptr : control_at(window, point);
  if (hot != window.hot) {
    if (window.hot) {
      // A list the mouse leaves loses its hot cell.
      if (window.hot->kind == ui::ControlKind::SuperlistboxEx) window.lists[window.hot->control.id].hot = {};
      invalidate(window, window.hot);
    }
    if (hot) invalidate(window, hot);
    window.hot = hot;
  }
  if (hot && hot->kind == ui::ControlKind::SuperlistboxEx) {
    ListState& list = window.lists[hot->control.id];
    const kit::ListBox::Cell cell = list_cell_at(window, *hot, list, point);
    if (!(cell == list.hot)) {
      list.hot = cell;
      invalidate(window, hot);
    }
  }
}

// Double clicks arrive here too. Capturing the mouse makes the release arrive even outside the
// window.
void Win32UiRuntime::on_button_down(LoadedWindow& window, POINT point) {
  window.pressed_caption_button = window.tpl->skinned ? kit::caption_button_at(window.tpl->width, point) : 0;
  window.pressed = nullptr;
  if (window.pressed_caption_button) {
    const RECT r = kit::caption_button_rect(window.tpl->width, window.pressed_caption_button);
    InvalidateRect(window.hwnd, &r, FALSE);
    SetCapture(window.hwnd);
    return;
  }
  const ui::ControlTemplate* hit = control_at(window, point);
  // A press on a disabled control does nothing, and it does not start a drag.
  if (hit && !number_locked(hit->control, ui::Property::disabled)) {
    window.pressed = hit;
    if (hit->kind == ui::ControlKind::SuperlistboxEx) {
      ListState& list = window.lists[hit->control.id];
      list.pressed = list_cell_at(window, *hit, list, point);
    }
    invalidate(window, hit);
    SetCapture(window.hwnd);
    return;
  }
  // The skinned window has no frame: a press on its face outside the pages moves it.
  if (window.tpl->skinned && !hit) {
    // With no page holder the empty rectangle contains no point, so the whole face drags.
    const RECT holder = window.holder ? rect_of(window, *window.holder) : RECT{};
    if (!PtInRect(&holder, point)) {
      // Capture is released so Windows can run its own move loop.
      ReleaseCapture();
      // A caption press makes Windows move the window as if its title bar were dragged.
      SendMessageW(window.hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    }
  }
}

// A click counts only if the press and the release fall on the same control, still enabled.
void Win32UiRuntime::on_button_up(LoadedWindow& window, POINT point) {
  ReleaseCapture();
  const HWND hwnd = window.hwnd;
  if (const int button = window.pressed_caption_button) {
    window.pressed_caption_button = 0;
    const RECT r = kit::caption_button_rect(window.tpl->width, button);
    InvalidateRect(hwnd, &r, FALSE);
    // Releasing off the button cancels it.
    if (!PtInRect(&r, point)) return;
    // Button 1 minimises (the program decides how); button 2 closes.
    if (window.face) raise(window, window.face->control, ui::Event::caption_button_clicked, {button});
    // The handler may already have destroyed the window.
    if (button == 2 && IsWindow(hwnd)) PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return;
  }
  const ui::ControlTemplate* pressed = window.pressed;
  window.pressed = nullptr;
  if (!pressed) return;
  invalidate(window, pressed);
  // A click counts only if the same control is still under the mouse and still enabled.
  if (control_at(window, point) != pressed || number_locked(pressed->control, ui::Property::disabled)) return;
  switch (pressed->kind) {
    case ui::ControlKind::ImagebuttonEx:
    case ui::ControlKind::ButtonEx:
      raise(window, pressed->control, ui::Event::clicked);
      break;
    case ui::ControlKind::ChoiceboxEx:
      // The tick flips before clicked is raised, so the handler reads the new state.
      apply_write({pressed->control, ui::Property::ticked,
                   std::int64_t{number_locked(pressed->control, ui::Property::ticked) == 0}});
      raise(window, pressed->control, ui::Event::clicked);
      break;
    case ui::ControlKind::LabelEx:
    case ui::ControlKind::Label:
      raise(window, pressed->control, ui::Event::label_released);
      break;
    case ui::ControlKind::SuperlistboxEx: {
      ListState& list = window.lists[pressed->control.id];
      const kit::ListBox::Cell released = list_cell_at(window, *pressed, list, point);
      const kit::ListBox::Cell pressed_cell = list.pressed;
      // The pressed cell is cleared either way. A release outside any row (row 0) raises nothing.
      list.pressed = {};
      // A press and a release in different cells report the row with column 0.
      if (released.row) raise(window, pressed->control, ui::Event::item_clicked,
                              {released.row, released == pressed_cell ? released.column : 0});
      break;
    }
    default:
      break;
  }
}

// The wheel message carries screen coordinates. Only a list under the mouse scrolls, and scrolling
// passes over other controls.
void Win32UiRuntime::on_wheel(LoadedWindow& window, POINT screen_point, int delta) {
  POINT point = screen_point;
  ScreenToClient(window.hwnd, &point);
  const ui::ControlTemplate* hit = control_at(window, point);
  if (!hit || hit->kind != ui::ControlKind::SuperlistboxEx) return;
  ListState& list = window.lists[hit->control.id];
  // One notch scrolls one row. For example, a delta of -240 with 30 px rows gives scroll_by(60).
  list.box.scroll_by(-delta * list.box.row_height() / WHEEL_DELTA, {hit->width, hit->height});
  on_mouse_move(window, point);  // the row under the mouse has changed
  invalidate(window, hit);
}

// Every 50 ms the frame counter advances. Only shown pictures with more than one frame are
// repainted.
void Win32UiRuntime::on_animation_tick(LoadedWindow& window) {
  ++window.frame;
  for (const auto& c : window.tpl->controls) {
    if ((c.kind != ui::ControlKind::PictureEx && c.kind != ui::ControlKind::PictureBox) || !shown(window, c)) continue;
    const kit::Picture* picture = skin_.picture(text_locked(c.control, ui::Property::picture));
    if (picture && picture->frame_count() > 1) invalidate(window, &c);
  }
}

void Win32UiRuntime::show_balloon(LoadedWindow& window, const ui::ControlTemplate& c) {
  const RECT r = rect_of(window, c);
  // The balloon points at the middle of the control's bottom edge.
  window.balloon.show(window.hwnd, {(r.left + r.right) / 2, r.bottom}, text_locked(c.control, ui::Property::caption));
}

void Win32UiRuntime::show_balloon_tip(ui::Control tip, int x, int y, std::string_view text) {
  LoadedWindow* window = find(tip.window);
  if (!window || !IsWindow(window->hwnd)) return;
  RECT frame{};
  GetWindowRect(window->hwnd, &frame);
  // x and y are relative to the window's outer top-left corner and are converted to client
  // coordinates.
  POINT point{frame.left + x, frame.top + y};
  ScreenToClient(window->hwnd, &point);
  window->balloon.show(window->hwnd, point, text);
}

std::string Win32UiRuntime::open_file_dialog(ui::Control dialog, std::string_view initial_folder) {
  LoadedWindow* window = find(dialog.window);
  const ui::ControlTemplate* c = window ? window->control(dialog) : nullptr;
  if (!c) return {};
  // The dialog may be cancelled, and the window may close while it is up.
  const std::string chosen = kit::open_file_dialog(window->hwnd, c->filter ? c->filter : "", initial_folder);
  // The dialog keeps its last choice, as a property, for as long as its window is open.
  if (!chosen.empty() && find(dialog.window)) {
    std::lock_guard lock(mutex_);
    properties_[{dialog, ui::Property::caption}] = chosen;
  }
  // A cancelled dialog returns the last choice kept, or an empty text.
  return chosen.empty() ? text_locked(dialog, ui::Property::caption) : chosen;
}

// --- the kit's list ---

void Win32UiRuntime::on_window_thread_do(const std::function<void()>& action) {
  // SendMessageW blocks the caller until relay_proc has run the action on the window thread, so
  // capturing locals by reference holds. The caller waits as long as that thread is not pumping.
  if (on_window_thread()) action();
  else SendMessageW(relay_, kRunAction, reinterpret_cast<WPARAM>(&action), 0);
}

// Gives nullptr for a closed window or an id that is not a list.
Win32UiRuntime::ListState* Win32UiRuntime::find_list(ui::Control list) {
  LoadedWindow* window = find(list.window);
  if (!window || !IsWindow(window->hwnd)) return nullptr;
  const auto it = window->lists.find(list.id);
  return it == window->lists.end() ? nullptr : &it->second;
}

int Win32UiRuntime::list_column_count(ui::Control list) {
  int count = 0;
  on_window_thread_do([&] {
    // A missing list leaves the count at 0.
    if (ListState* state = find_list(list)) count = state->box.column_count();
  });
  return count;
}

void Win32UiRuntime::list_insert_column(ui::Control list, int position, const ui::ListColumn& column) {
  on_window_thread_do([&] {
    // find cannot fail here, because find_list just found the window.
    if (ListState* state = find_list(list)) state->box.insert_column(position, find(list.window)->column_style(column));
  });
}

void Win32UiRuntime::list_set_column(ui::Control list, int position, const ui::ListColumn& column) {
  on_window_thread_do([&] {
    if (ListState* state = find_list(list)) state->box.set_column(position, find(list.window)->column_style(column));
  });
}

void Win32UiRuntime::list_delete_all_rows(ui::Control list) {
  on_window_thread_do([&] {
    if (ListState* state = find_list(list)) {
      state->box.delete_all_rows();
      // The rows are gone, so the hover and the press point at nothing.
      state->hot = state->pressed = {};
    }
  });
}

int Win32UiRuntime::list_add_row(ui::Control list) {
  int row = 0;
  on_window_thread_do([&] {
    // Row numbers come from the ListBox; 0 means the list was not found.
    if (ListState* state = find_list(list)) row = state->box.add_row();
  });
  return row;
}

int Win32UiRuntime::list_row_count(ui::Control list) {
  int count = 0;
  on_window_thread_do([&] {
    if (ListState* state = find_list(list)) count = state->box.row_count();
  });
  return count;
}

void Win32UiRuntime::list_set_icon(ui::Control list, int row, int column, ui::ImageListHandle images, int image) {
  on_window_thread_do([&] {
    ListState* state = find_list(list);
    // An out-of-range row or column gives no cell, and nothing changes.
    if (kit::ListCell* cell = state ? state->box.cell(row, column) : nullptr) {
      cell->images = images;
      cell->image = image;
    }
  });
}

void Win32UiRuntime::list_set_text(ui::Control list, int row, int column, std::string_view text) {
  on_window_thread_do([&] {
    ListState* state = find_list(list);
    if (kit::ListCell* cell = state ? state->box.cell(row, column) : nullptr) cell->text = std::string(text);
  });
}

void Win32UiRuntime::list_set_additional_text(ui::Control list, int row, int column, std::string_view text) {
  on_window_thread_do([&] {
    ListState* state = find_list(list);
    if (kit::ListCell* cell = state ? state->box.cell(row, column) : nullptr) cell->additional = std::string(text);
  });
}

void Win32UiRuntime::list_redraw(ui::Control list) {
  on_window_thread_do([&] {
    LoadedWindow* window = find(list.window);
    const ui::ControlTemplate* c = window && IsWindow(window->hwnd) ? window->control(list) : nullptr;
    if (!c) return;
    invalidate(*window, c);
    // Paints now rather than at the next WM_PAINT.
    UpdateWindow(window->hwnd);
  });
}

// --- window procedures ---

LRESULT CALLBACK Win32UiRuntime::relay_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kFlushWrites) {
    // Writes that arrive before the runtime pointer is set are left queued until a later flush.
    if (auto* runtime = reinterpret_cast<Win32UiRuntime*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) runtime->apply_pending_writes();
    return 0;
  }
  if (message == kRunAction) {
    (*reinterpret_cast<const std::function<void()>*>(wparam))();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK Win32UiRuntime::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE is among the first messages a window gets. From here on, the LoadedWindow is
  // reachable through GWLP_USERDATA.
  if (message == WM_NCCREATE) {
    auto* window = static_cast<LoadedWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    window->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<LoadedWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages before WM_NCCREATE and after WM_NCDESTROY clears the pointer go to the default
  // procedure.
  if (!window) return DefWindowProcW(hwnd, message, wparam, lparam);
  return window->runtime->handle_message(*window, message, wparam, lparam);
}

LRESULT Win32UiRuntime::handle_message(LoadedWindow& window, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND hwnd = window.hwnd;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client{};
      GetClientRect(hwnd, &client);
      // Paint into the back buffer so that the window never flickers.
      HDC buffer = window.back_buffer.dc(dc, {client.right, client.bottom});
      // The clip set below holds for this paint only.
      const int saved = SaveDC(buffer);  // the clip is this paint's alone
      IntersectClipRect(buffer, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
      paint(window, buffer, ps.rcPaint);
      RestoreDC(buffer, saved);
      // Only the dirty area is copied to the screen.
      BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top,
             buffer, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reporting the background as erased avoids a flash; WM_PAINT covers the whole client area.
      return 1;
    case WM_MOUSEMOVE:
      on_mouse_move(window, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    case WM_MOUSELEAVE:
      window.tracking_leave = false;
      on_mouse_move(window, {-1, -1});
      return 0;
    case WM_LBUTTONDOWN:
    // The window class has CS_DBLCLKS, so a second quick press comes as a double click and is
    // treated as a press.
    case WM_LBUTTONDBLCLK:
      on_button_down(window, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    case WM_LBUTTONUP:
      on_button_up(window, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    case WM_MOUSEWHEEL:
      // The wheel message's coordinates are screen coordinates, which on_wheel converts.
      on_wheel(window, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}, GET_WHEEL_DELTA_WPARAM(wparam));
      return 0;
    case WM_SETCURSOR:
      // Only the client area can get the hand cursor; elsewhere the default cursor applies.
      if (LOWORD(lparam) == HTCLIENT && window.hot && wants_hand(window, *window.hot)) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_COMMAND: {
      const auto child = window.native.find(reinterpret_cast<HWND>(lparam));
      if (child != window.native.end()) {
        // Only BN_CLICKED is acted on; other notifications from native children are ignored.
        if (HIWORD(wparam) != BN_CLICKED) return 0;
        const ui::ControlTemplate& c = *child->second;
        if (c.kind == ui::ControlKind::CheckBox) {
          // A check box's state is copied into ticked before clicked, so the handler reads it.
          std::lock_guard lock(mutex_);
          properties_[{c.control, ui::Property::ticked}] =
              std::int64_t{SendMessageW(child->first, BM_GETCHECK, 0, 0) == BST_CHECKED};
        }
        raise(window, c.control, ui::Event::clicked);
        return 0;
      }
      // Esc in a dialog arrives as the cancel command.
      if (LOWORD(wparam) == IDCANCEL && window.tpl->esc_closes) PostMessageW(hwnd, WM_CLOSE, 0, 0);
      // Other commands are swallowed.
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
      const auto child = window.native.find(reinterpret_cast<HWND>(lparam));
      if (child == window.native.end()) break;
      HDC dc = reinterpret_cast<HDC>(wparam);
      // With no colour written, the text colour is 0 (black).
      SetTextColor(dc, static_cast<COLORREF>(number_locked(child->second->control, ui::Property::text_colour)));
      if (child->second->kind == ui::ControlKind::EditBox) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_TIMER:
      // Any other id is a control's timer, raised with that control id.
      if (wparam == kAnimationTimer) on_animation_tick(window);
      else raise(window, ui::Control{window.tpl->id, static_cast<std::uint32_t>(wparam)}, ui::Event::timer_tick);
      return 0;
    case kTrayCallback: {
      std::int32_t action = 0;
      // 1 is a left click, 2 a double click, 3 a right click or context menu. Other notifications
      // raise nothing.
      switch (LOWORD(lparam)) {
        case WM_LBUTTONUP: action = 1; break;
        case WM_LBUTTONDBLCLK: action = 2; break;
        case WM_RBUTTONUP:
        case WM_CONTEXTMENU: action = 3; break;
        default: return 0;
      }
      raise(window, window.self(), ui::Event::tray_icon_event, {action});
      return 0;
    }
    case WM_KEYDOWN:
      // Esc closes only the windows whose template says so.
      if (wparam == VK_ESCAPE && window.tpl->esc_closes) PostMessageW(hwnd, WM_CLOSE, 0, 0);
      // Other keys are swallowed.
      return 0;
    case WM_CLOSE:
      // A nonzero answer from may_close lets the window close. The handler may already have
      // destroyed it.
      if (raise(window, window.self(), ui::Event::may_close) != 0 && IsWindow(hwnd)) {
        window.enable_others();
        DestroyWindow(hwnd);
      }
      return 0;
    case WM_DESTROY: {
      // The destroyed handler may still read the window's properties, which WM_NCDESTROY forgets.
      window.enable_others();  // for a window destroyed without a close request
      raise(window, window.self(), ui::Event::destroyed);
      window.remove_tray_icon();
      if (window.tray_icon) DestroyIcon(window.tray_icon);
      window.tray_icon = nullptr;
      window.balloon.hide();
      return 0;
    }
    case WM_NCDESTROY: {
      const ui::WindowId id = window.tpl->id;
      for (HICON icon : window.icons)
        if (icon) DestroyIcon(icon);
      // Cleared so that later messages go to the default procedure.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      {
        // Reads of a closed window's controls, from any thread, give 0 or the empty text.
        std::lock_guard lock(mutex_);
        // Reads of a closed window's controls, from any thread, give 0 or an empty text.
        forget_properties_locked(id);
      }
      // Erasing frees the LoadedWindow.
      windows_.erase(id);  // `window` is gone from here on
      // Only the quit posted after the last window ends run_message_loop.
      if (windows_.empty()) PostQuitMessage(0);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace korvane::win32
