#pragma once
// Waiting for what a test must see under Wine, on a machine that may be
// slow: a bounded poll for the state itself, never a fixed pause. The
// ceilings are generous; only a hang reaches them.
#include <windows.h>

#include <chrono>

#include "platform/win32/ui_runtime_win32.h"

namespace korvane::win32::testing_support {

// Looks at `done` until it holds (true) or `seconds` pass (false), calling
// `pause` between looks.
template <class Done, class Pause>
bool poll(Done&& done, int seconds, Pause&& pause) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pause();
  }
  return true;
}

// For a thread that owns none of the windows the test waits on.
template <class Done>
bool wait_until(Done&& done, int seconds = 30) {
  return poll(done, seconds, [] { Sleep(20); });
}

// For the window thread, which keeps dispatching its messages meanwhile.
template <class Done>
bool pump_until(Win32UiRuntime& ui, Done&& done, int seconds = 30) {
  return poll(done, seconds, [&] { ui.pumping_wait(20, 0); });
}

// A shown top-level window, once it is there; nullptr after `seconds`.
inline HWND wait_for_window(const wchar_t* window_class, const wchar_t* title, int seconds = 30) {
  HWND found = nullptr;
  wait_until([&] { return (found = FindWindowW(window_class, title)) && IsWindowVisible(found); }, seconds);
  return found && IsWindowVisible(found) ? found : nullptr;
}

// Waits, from another thread, until the thread of `window` has handled what
// was posted to it so far and what that posted in turn (a close, say), or
// `window` has gone. A thread handles its posted messages in order, so two
// marks posted one after the other behind them tell: `button`, one of the
// window's buttons, made to look pushed, then no longer.
inline void wait_posted_handled(HWND window, HWND button, int seconds = 30) {
  for (const bool pushed : {true, false}) {
    PostMessageW(button, BM_SETSTATE, pushed, 0);
    wait_until([&] {
      return !IsWindow(window) || ((SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0) == pushed;
    }, seconds);
  }
}

}  // namespace korvane::win32::testing_support
