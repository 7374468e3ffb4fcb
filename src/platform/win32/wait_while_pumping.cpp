#include "platform/win32/wait_while_pumping.h"

namespace korvane::win32 {
namespace {

// Keys, mouse, posted and sent messages, timers, paint and hot keys. Not
// QS_ALLINPUT: the headers add raw-input (and for newer targets touch and
// pointer) bits to it, which older Windows refuse, failing the wait at once.
constexpr DWORD kWakeMask = QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_POSTMESSAGE | QS_TIMER | QS_PAINT |
                            QS_SENDMESSAGE | QS_HOTKEY;

}  // namespace

void wait_while_pumping(HANDLE handle, const std::function<void()>& pump) {
  // Anything but "messages arrived" ends the wait: a failed wait must not spin.
  while (MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, kWakeMask) == WAIT_OBJECT_0 + 1) {
    pump();
    MSG quit;
    if (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) {
      WaitForSingleObject(handle, INFINITE);
      return;
    }
  }
}

}  // namespace korvane::win32
