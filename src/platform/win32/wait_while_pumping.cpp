#include "platform/win32/wait_while_pumping.h"

namespace korvane::win32 {

void wait_while_pumping(HANDLE handle, const std::function<void()>& pump) {
  // Anything but "messages arrived" ends the wait: a failed wait must not spin.
  while (MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    pump();
    MSG quit;
    if (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) {
      WaitForSingleObject(handle, INFINITE);
      return;
    }
  }
}

}  // namespace korvane::win32
