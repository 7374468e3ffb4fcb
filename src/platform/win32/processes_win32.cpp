#include "platform/win32/processes_win32.h"

#include <windows.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {
namespace {

// Dispatches what is queued, leaving a quit in the queue for the message loop.
void dispatch_waiting_messages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

std::optional<std::uint32_t> Win32Processes::run_hidden_and_wait(const std::string& command_line,
                                                                 const std::function<void()>& while_waiting) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  std::wstring line = to_wide(command_line);  // CreateProcessW may write into it
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return std::nullopt;
  }
  CloseHandle(process.hThread);

  // Wake for window messages too, so that the window stays responsive.
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_ALLINPUT);
    if (woke != WAIT_OBJECT_0 + 1) break;
    if (while_waiting) {
      while_waiting();
    } else {
      dispatch_waiting_messages();
    }
    // A waiting quit means the last window has gone; it wakes every wait at
    // once, so wait on the process alone rather than spin.
    MSG quit;
    if (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) {
      WaitForSingleObject(process.hProcess, INFINITE);
      break;
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  return code;
}

}  // namespace korvane::win32
