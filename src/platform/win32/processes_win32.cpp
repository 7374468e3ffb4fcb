#include "platform/win32/processes_win32.h"

#include <windows.h>

#include <optional>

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

// A silent child is looked at again after this long for new output: an
// anonymous pipe cannot be waited on.
constexpr DWORD kOutputPollMs = 10;

// Appends what the pipe holds now; false when it holds nothing.
bool read_waiting_output(HANDLE pipe, std::string& output) {
  DWORD waiting = 0;
  if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) || waiting == 0) return false;
  std::string block(waiting, '\0');
  DWORD read = 0;
  if (!ReadFile(pipe, block.data(), waiting, &read, nullptr) || read == 0) return false;
  block.resize(read);
  output += block.substr(0, block.find('\0'));  // a block counts as text up to its first zero byte
  return true;
}

// False once every writer has closed the pipe and nothing is left in it.
bool pipe_has_writer(HANDLE pipe) {
  DWORD waiting = 0;
  return PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) || GetLastError() != ERROR_BROKEN_PIPE;
}

// After the child has ended, a grandchild that inherited the pipe and still
// holds it is given this long before the capture returns what it has.
constexpr DWORD kDrainMs = 2000;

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

std::string Win32Processes::run_console_capture(const std::string& command_line,
                                               const std::function<void()>& while_waiting) {
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inheritable, 0)) return {};

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.wShowWindow = SW_HIDE;
  startup.hStdOutput = write_end;
  startup.hStdError = write_end;
  PROCESS_INFORMATION process{};
  std::wstring line = to_wide(command_line);  // CreateProcessW may write into it
  const bool started =
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  CloseHandle(write_end);  // only the child writes
  if (!started) {
    CloseHandle(read_end);
    return {};
  }
  CloseHandle(process.hThread);

  const std::function<void()> pump = while_waiting ? while_waiting : std::function<void()>(dispatch_waiting_messages);
  std::string output;
  bool quit_waiting = false;
  std::optional<DWORD> ended_at;
  for (;;) {
    if (!read_waiting_output(read_end, output)) {
      // The child's handle says when it has ended, whatever its exit code; its
      // output is all read once no writer holds the pipe any more.
      if (!ended_at && WaitForSingleObject(process.hProcess, 0) != WAIT_TIMEOUT) ended_at = GetTickCount();
      if (ended_at && (!pipe_has_writer(read_end) || GetTickCount() - *ended_at >= kDrainMs)) break;
      // Sleep until the child ends, a window message arrives or it is time to look for output again.
      // An ended child's handle would wake every wait at once, so it is left out.
      const DWORD handles = ended_at ? 0 : 1;
      if (quit_waiting) {
        if (ended_at) Sleep(kOutputPollMs);
        else WaitForSingleObject(process.hProcess, kOutputPollMs);
      } else {
        MsgWaitForMultipleObjects(handles, &process.hProcess, FALSE, kOutputPollMs, QS_ALLINPUT);
      }
    }
    if (quit_waiting) continue;
    pump();
    // A waiting quit means the last window has gone: it would wake every
    // message wait at once, so from now on only the child and the pipe count.
    MSG quit;
    quit_waiting = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
  }
  CloseHandle(read_end);
  CloseHandle(process.hProcess);
  return output;
}

}  // namespace korvane::win32
