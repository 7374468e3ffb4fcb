#include "platform/win32/processes_win32.h"

#include <windows.h>

#include "platform/win32/utf.h"
#include "platform/win32/wait_while_pumping.h"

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
  wait_while_pumping(process.hProcess, while_waiting ? while_waiting : std::function<void()>(dispatch_waiting_messages));
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  return code;
}

}  // namespace korvane::win32
