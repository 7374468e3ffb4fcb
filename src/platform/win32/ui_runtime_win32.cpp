#include "platform/win32/ui_runtime_win32.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/win32/utf.h"

namespace korvane::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"KorvaneWindow";
constexpr wchar_t kRelayClass[] = L"KorvaneRelay";
constexpr UINT kFlushWrites = WM_APP + 1;
constexpr UINT kTrayCallback = WM_APP + 2;
constexpr UINT kTrayIconId = 1;
constexpr std::size_t kTrayTipBytes = 62;  // measured in the ANSI (GBK) code page
constexpr int kCaptionButtonSize = 30;

bool is_button(ui::ControlKind kind) {
  return kind == ui::ControlKind::ImagebuttonEx || kind == ui::ControlKind::ButtonEx || kind == ui::ControlKind::Button;
}

bool is_label(ui::ControlKind kind) { return kind == ui::ControlKind::LabelEx || kind == ui::ControlKind::Label; }

bool drawn(ui::ControlKind kind) {
  return kind != ui::ControlKind::Timer && kind != ui::ControlKind::MenuItem && kind != ui::ControlKind::BalloonTip &&
         kind != ui::ControlKind::WindowEx;
}

// An icon of about `size` pixels from the bytes of an .ico file, preferring
// the deepest colour.
HICON icon_from_ico_bytes(std::string_view bytes, int size) {
#pragma pack(push, 1)
  struct IconDirEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bit_count;
    DWORD bytes_in_image, image_offset;
  };
#pragma pack(pop)
  if (bytes.size() < 6) return nullptr;
  WORD count = 0;
  std::memcpy(&count, bytes.data() + 4, 2);
  if (bytes.size() < 6 + std::size_t{count} * sizeof(IconDirEntry)) return nullptr;
  const IconDirEntry* best = nullptr;
  int best_score = -1;
  for (WORD i = 0; i < count; ++i) {
    IconDirEntry entry;
    std::memcpy(&entry, bytes.data() + 6 + i * sizeof(IconDirEntry), sizeof entry);
    if (std::size_t{entry.image_offset} + entry.bytes_in_image > bytes.size()) continue;
    const int width = entry.width ? entry.width : 256;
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
  return CreateIconFromResourceEx(image, entry.bytes_in_image, TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
}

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

struct Win32UiRuntime::LoadedWindow {
  Win32UiRuntime* runtime;
  const ui::WindowTemplate* tpl;
  ui::EventSink sink;
  HWND hwnd = nullptr;
  bool tray_added = false;
  HICON tray_icon = nullptr;
  const ui::ControlTemplate* pressed = nullptr;
  int pressed_caption_button = 0;

  ui::Control self() const { return ui::window_of(tpl->id); }
  const ui::ControlTemplate* control(ui::Control c) const {
    for (const auto& t : tpl->controls)
      if (t.control == c) return &t;
    return nullptr;
  }
  RECT caption_button_rect(int button) const {
    const int right = tpl->width - (button == 1 ? kCaptionButtonSize + 4 : 0) - 4;
    return RECT{right - kCaptionButtonSize, 4, right, 4 + kCaptionButtonSize};
  }
};

Win32UiRuntime::Win32UiRuntime() : window_thread_(GetCurrentThreadId()) {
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
  relay_ = CreateWindowExW(0, kRelayClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(relay_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32UiRuntime::~Win32UiRuntime() {
  for (auto& [id, window] : windows_) {
    if (window->tray_added) {
      NOTIFYICONDATAW data{sizeof data};
      data.hWnd = window->hwnd;
      data.uID = kTrayIconId;
      Shell_NotifyIconW(NIM_DELETE, &data);
    }
  }
  if (relay_) DestroyWindow(relay_);
}

Win32UiRuntime::LoadedWindow* Win32UiRuntime::find(ui::WindowId id) const {
  const auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

HWND Win32UiRuntime::window_handle(ui::WindowId window) const {
  const LoadedWindow* loaded = find(window);
  return loaded ? loaded->hwnd : nullptr;
}

bool Win32UiRuntime::load_window(const ui::WindowTemplate& tpl, ui::EventSink sink) {
  if (find(tpl.id)) return false;
  auto owned = std::make_unique<LoadedWindow>(LoadedWindow{this, &tpl, std::move(sink)});
  LoadedWindow& window = *owned;
  {
    std::lock_guard lock(mutex_);
    for (const ui::ControlTemplate& c : tpl.controls) {
      properties_[{c.control, ui::Property::caption}] = std::string(c.caption ? c.caption : "");
      properties_[{c.control, ui::Property::visible}] = std::int64_t{c.visible};
      properties_[{c.control, ui::Property::disabled}] = std::int64_t{c.disabled};
      properties_[{c.control, ui::Property::text_colour}] = std::int64_t{c.text_colour};
      if (c.kind == ui::ControlKind::SelectthefolderEx) properties_[{c.control, ui::Property::current_page}] = std::int64_t{c.value};
      if (c.kind == ui::ControlKind::Timer) properties_[{c.control, ui::Property::interval}] = std::int64_t{c.interval};
    }
    properties_[{window.self(), ui::Property::caption}] = std::string(tpl.title);
    properties_[{window.self(), ui::Property::visible}] = std::int64_t{1};
  }
  windows_[tpl.id] = std::move(owned);

  DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT frame{0, 0, tpl.width, tpl.height};
  if (!tpl.skinned) {
    style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_APPWINDOW);
  }
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int x = work.left + std::max(0, (int(work.right - work.left) - width) / 2);
  const int y = work.top + std::max(0, (int(work.bottom - work.top) - height) / 2);
  window.hwnd = CreateWindowExW(WS_EX_APPWINDOW, kWindowClass, to_wide(tpl.title).c_str(), style, x, y, width, height,
                                nullptr, nullptr, GetModuleHandleW(nullptr), &window);
  if (!window.hwnd) {
    windows_.erase(tpl.id);
    return false;
  }
  for (const ui::ControlTemplate& c : tpl.controls) {
    if (c.kind == ui::ControlKind::Timer && c.interval > 0) SetTimer(window.hwnd, c.control.id, c.interval, nullptr);
  }

  // Windows already open stay disabled while a modal window is up.
  std::vector<HWND> disabled;
  if (tpl.modal) {
    for (auto& [id, other] : windows_) {
      if (id != tpl.id && IsWindowEnabled(other->hwnd)) {
        EnableWindow(other->hwnd, FALSE);
        disabled.push_back(other->hwnd);
      }
    }
  }

  const HWND hwnd = window.hwnd;
  raise(window, window.self(), ui::Event::created);
  if (!IsWindow(hwnd)) return true;  // the created handler closed it
  if (number_locked(window.self(), ui::Property::visible)) ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);

  if (tpl.modal) {
    MSG msg;
    while (IsWindow(hwnd)) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got <= 0) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    for (HWND other : disabled)
      if (IsWindow(other)) EnableWindow(other, TRUE);
  }
  return true;
}

void Win32UiRuntime::run_message_loop() {
  MSG msg;
  while (!windows_.empty() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Win32UiRuntime::write_property(ui::Control control, ui::Property property, ui::PropertyValue value) {
  if (!on_window_thread()) {
    {
      std::lock_guard lock(mutex_);
      pending_.push_back({control, property, std::move(value)});
    }
    PostMessageW(relay_, kFlushWrites, 0, 0);
    return;
  }
  apply_write({control, property, std::move(value)});
}

void Win32UiRuntime::apply_pending_writes() {
  std::vector<PendingWrite> writes;
  {
    std::lock_guard lock(mutex_);
    writes.swap(pending_);
  }
  for (const PendingWrite& write : writes) apply_write(write);
}

void Win32UiRuntime::apply_write(const PendingWrite& write) {
  LoadedWindow* window = find(write.control.window);
  if (!window || !IsWindow(window->hwnd)) return;
  {
    std::lock_guard lock(mutex_);
    properties_[{write.control, write.property}] = write.value;
  }
  const auto number = [&] { return std::holds_alternative<std::int64_t>(write.value) ? std::get<std::int64_t>(write.value) : 0; };
  const HWND hwnd = window->hwnd;

  if (write.control.id == 0) {
    switch (write.property) {
      case ui::Property::visible:
        ShowWindow(hwnd, number() ? SW_SHOW : SW_HIDE);
        break;
      case ui::Property::caption:
        if (std::holds_alternative<std::string>(write.value)) SetWindowTextW(hwnd, to_wide(std::get<std::string>(write.value)).c_str());
        break;
      case ui::Property::window_position:
        place_window(*window, number());
        break;
      default:
        break;
    }
    return;
  }
  const ui::ControlTemplate* tpl = window->control(write.control);
  if (tpl && tpl->kind == ui::ControlKind::Timer && write.property == ui::Property::interval) {
    // Writing an interval restarts the timer with it; 0 stops it.
    const std::int64_t interval = number();
    if (interval > 0) SetTimer(hwnd, write.control.id, static_cast<UINT>(std::min<std::int64_t>(interval, 0x7FFFFFFF)), nullptr);
    else KillTimer(hwnd, write.control.id);
    return;
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

void Win32UiRuntime::place_window(LoadedWindow& window, std::int64_t position) {
  const HWND hwnd = window.hwnd;
  const bool visible = number_locked(window.self(), ui::Property::visible) != 0;
  if (position == 1) {
    if (visible) ShowWindow(hwnd, SW_RESTORE);
    RECT rect{}, work{};
    GetWindowRect(hwnd, &rect);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    SetWindowPos(hwnd, nullptr, work.left + std::max(0, (int(work.right - work.left) - width) / 2),
                 work.top + std::max(0, (int(work.bottom - work.top) - height) / 2), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (visible) SetForegroundWindow(hwnd);
  } else if (position == 2 && visible) {
    ShowWindow(hwnd, SW_MINIMIZE);
  }
}

std::int64_t Win32UiRuntime::number_locked(ui::Control control, ui::Property property) const {
  std::lock_guard lock(mutex_);
  const auto it = properties_.find({control, property});
  if (it == properties_.end() || !std::holds_alternative<std::int64_t>(it->second)) return 0;
  return std::get<std::int64_t>(it->second);
}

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
  const int answer = MessageBoxW(nullptr, to_wide(text).c_str(), to_wide(caption).c_str(), type);
  return answer == IDOK ? ui::MessageBoxAnswer::ok : ui::MessageBoxAnswer::cancel;
}

void Win32UiRuntime::set_tray_icon(ui::WindowId id, std::string_view icon_bytes, std::string_view tip) {
  LoadedWindow* window = find(id);
  if (!window) return;
  NOTIFYICONDATAW data{sizeof data};
  data.hWnd = window->hwnd;
  data.uID = kTrayIconId;
  if (icon_bytes.empty()) {
    if (window->tray_added) Shell_NotifyIconW(NIM_DELETE, &data);
    window->tray_added = false;
    return;
  }
  HICON icon = icon_from_ico_bytes(icon_bytes, GetSystemMetrics(SM_CXSMICON));
  data.uFlags = NIF_MESSAGE | NIF_TIP | (icon ? NIF_ICON : 0);
  data.uCallbackMessage = kTrayCallback;
  data.hIcon = icon;
  const std::wstring wide_tip = tray_tip(tip);
  wcsncpy(data.szTip, wide_tip.c_str(), std::size(data.szTip) - 1);
  if (!window->tray_added) window->tray_added = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  else Shell_NotifyIconW(NIM_MODIFY, &data);
  if (window->tray_icon) DestroyIcon(window->tray_icon);
  window->tray_icon = icon;
}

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
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                       cursor.x + 3, cursor.y + 3, 0, window->hwnd, nullptr));
  PostMessageW(window->hwnd, WM_NULL, 0, 0);
  DestroyMenu(menu);
  if (chosen >= 1 && chosen <= items.size()) raise(*window, items[chosen - 1], ui::Event::menu_chosen);
}

ui::ImageListHandle Win32UiRuntime::image_list_init() {
  image_lists_[next_image_list_] = {};
  return next_image_list_++;
}

void Win32UiRuntime::image_list_create(ui::ImageListHandle list, int width, int height) {
  const auto it = image_lists_.find(list);
  if (it == image_lists_.end()) return;
  it->second = ImageList{width, height, {}};
}

void Win32UiRuntime::image_list_load(ui::ImageListHandle list, std::string_view image_bytes) {
  const auto it = image_lists_.find(list);
  if (it != image_lists_.end() && !image_bytes.empty()) it->second.images.emplace_back(image_bytes);
}

void Win32UiRuntime::image_list_destroy(ui::ImageListHandle list) { image_lists_.erase(list); }

void Win32UiRuntime::start_thread(std::function<void()> routine) { std::thread(std::move(routine)).detach(); }

void Win32UiRuntime::process_events() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave the quit for the loop that owns it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool Win32UiRuntime::pumping_wait(std::int32_t amount, std::int32_t unit) {
  const LARGE_INTEGER due{.QuadPart = -static_cast<LONGLONG>(static_cast<double>(amount) * ui::pumping_wait_unit_ms(unit) * 10000.0)};
  HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  if (!timer) return true;
  if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    for (;;) {
      const DWORD result = MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, 0xFF);
      if (result == WAIT_OBJECT_0 || result == WAIT_FAILED) break;  // a failed wait must not spin
      process_events();
    }
  }
  CloseHandle(timer);
  return true;
}

std::int32_t Win32UiRuntime::raise(LoadedWindow& window, ui::Control control, ui::Event event, ui::EventArgs args) {
  ui::EventSink sink = window.sink;  // the handler may close the window
  return sink ? sink(control, event, args) : 0;
}

const ui::ControlTemplate* Win32UiRuntime::control_at(LoadedWindow& window, POINT point) {
  const ui::ControlTemplate* holder = nullptr;
  for (const auto& c : window.tpl->controls)
    if (c.kind == ui::ControlKind::SelectthefolderEx) holder = &c;
  const std::int64_t page = holder ? number_locked(holder->control, ui::Property::current_page) : 0;
  const ui::ControlTemplate* hit = nullptr;
  for (const auto& c : window.tpl->controls) {
    if (!drawn(c.kind) || !number_locked(c.control, ui::Property::visible)) continue;
    if (c.page != 0 && c.page != page) continue;
    const int x0 = c.left + (c.page && holder ? holder->left : 0), y0 = c.top + (c.page && holder ? holder->top : 0);
    if (point.x >= x0 && point.x < x0 + c.width && point.y >= y0 && point.y < y0 + c.height) hit = &c;  // last drawn wins
  }
  return hit;
}

void Win32UiRuntime::paint(LoadedWindow& window, HDC dc) {
  RECT client{};
  GetClientRect(window.hwnd, &client);
  HBRUSH background = CreateSolidBrush(RGB(24, 92, 170));
  FillRect(dc, &client, background);
  DeleteObject(background);
  SetBkMode(dc, TRANSPARENT);

  const ui::ControlTemplate* holder = nullptr;
  for (const auto& c : window.tpl->controls)
    if (c.kind == ui::ControlKind::SelectthefolderEx) holder = &c;
  const std::int64_t page = holder ? number_locked(holder->control, ui::Property::current_page) : 0;

  HFONT font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Microsoft YaHei");
  HGDIOBJ old_font = SelectObject(dc, font);
  for (const auto& c : window.tpl->controls) {
    if (!drawn(c.kind) || !number_locked(c.control, ui::Property::visible)) continue;
    if (c.page != 0 && c.page != page) continue;
    const int x0 = c.left + (c.page && holder ? holder->left : 0), y0 = c.top + (c.page && holder ? holder->top : 0);
    RECT rect{x0, y0, x0 + c.width, y0 + c.height};
    if (is_button(c.kind)) {
      HBRUSH face = CreateSolidBrush(number_locked(c.control, ui::Property::selected) ? RGB(255, 255, 255) : RGB(60, 130, 210));
      FillRect(dc, &rect, face);
      DeleteObject(face);
    }
    std::string caption;
    {
      std::lock_guard lock(mutex_);
      const auto it = properties_.find({c.control, ui::Property::caption});
      if (it != properties_.end() && std::holds_alternative<std::string>(it->second)) caption = std::get<std::string>(it->second);
    }
    if (caption.empty() && c.kind == ui::ControlKind::ImagebuttonEx) caption = c.name;
    if (!caption.empty() && (is_label(c.kind) || is_button(c.kind))) {
      const std::int64_t colour = number_locked(c.control, ui::Property::text_colour);
      SetTextColor(dc, static_cast<COLORREF>(colour));
      const std::wstring text = to_wide(caption);
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                DT_SINGLELINE | DT_VCENTER | (is_button(c.kind) ? DT_CENTER : DT_LEFT) | DT_NOPREFIX);
    }
  }
  if (window.tpl->skinned) {
    SetTextColor(dc, RGB(255, 255, 255));
    RECT title{16, 8, window.tpl->width - 100, 40};
    const std::wstring text = to_wide(window.tpl->title);
    DrawTextW(dc, text.c_str(), -1, &title, DT_SINGLELINE | DT_NOPREFIX);
    for (int button : {1, 2}) {
      RECT rect = window.caption_button_rect(button);
      DrawTextW(dc, button == 1 ? L"—" : L"✕", -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
  }
  SelectObject(dc, old_font);
  DeleteObject(font);
}

LRESULT CALLBACK Win32UiRuntime::relay_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kFlushWrites) {
    if (auto* runtime = reinterpret_cast<Win32UiRuntime*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) runtime->apply_pending_writes();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK Win32UiRuntime::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* window = static_cast<LoadedWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    window->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<LoadedWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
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
      // Paint into a back buffer so that the window never flickers.
      HDC buffer = CreateCompatibleDC(dc);
      HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
      HGDIOBJ old = SelectObject(buffer, bitmap);
      paint(window, buffer);
      BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
      SelectObject(buffer, old);
      DeleteObject(bitmap);
      DeleteDC(buffer);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      window.pressed_caption_button = 0;
      if (window.tpl->skinned) {
        for (int button : {1, 2}) {
          RECT rect = window.caption_button_rect(button);
          if (PtInRect(&rect, point)) window.pressed_caption_button = button;
        }
      }
      window.pressed = window.pressed_caption_button ? nullptr : control_at(window, point);
      if (window.tpl->skinned && !window.pressed_caption_button && (!window.pressed || !is_button(window.pressed->kind)) &&
          (!window.pressed || !is_label(window.pressed->kind))) {
        // The skinned window has no frame: a press on its face moves it.
        ReleaseCapture();
        SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return 0;
      }
      SetCapture(hwnd);
      return 0;
    }
    case WM_LBUTTONUP: {
      ReleaseCapture();
      const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      if (const int button = window.pressed_caption_button) {
        window.pressed_caption_button = 0;
        RECT rect = window.caption_button_rect(button);
        if (!PtInRect(&rect, point)) return 0;
        const ui::ControlTemplate* face = nullptr;
        for (const auto& c : window.tpl->controls)
          if (c.kind == ui::ControlKind::WindowEx) face = &c;
        if (face) raise(window, face->control, ui::Event::caption_button_clicked, {button});
        if (button == 2 && IsWindow(hwnd)) PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
      }
      const ui::ControlTemplate* pressed = window.pressed;
      window.pressed = nullptr;
      if (!pressed || control_at(window, point) != pressed || number_locked(pressed->control, ui::Property::disabled)) return 0;
      if (is_button(pressed->kind)) raise(window, pressed->control, ui::Event::clicked);
      else if (is_label(pressed->kind)) raise(window, pressed->control, ui::Event::label_released);
      return 0;
    }
    case WM_TIMER:
      raise(window, ui::Control{window.tpl->id, static_cast<std::uint32_t>(wparam)}, ui::Event::timer_tick);
      return 0;
    case kTrayCallback: {
      std::int32_t action = 0;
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
      return 0;  // Esc does not close the window
    case WM_CLOSE:
      if (raise(window, window.self(), ui::Event::may_close) != 0 && IsWindow(hwnd)) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY: {
      raise(window, window.self(), ui::Event::destroyed);
      if (window.tray_added) {
        NOTIFYICONDATAW data{sizeof data};
        data.hWnd = hwnd;
        data.uID = kTrayIconId;
        Shell_NotifyIconW(NIM_DELETE, &data);
        window.tray_added = false;
      }
      if (window.tray_icon) DestroyIcon(window.tray_icon);
      window.tray_icon = nullptr;
      return 0;
    }
    case WM_NCDESTROY: {
      const ui::WindowId id = window.tpl->id;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      windows_.erase(id);  // `window` is gone from here on
      if (windows_.empty()) PostQuitMessage(0);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace korvane::win32
