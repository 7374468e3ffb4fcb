#include "platform/win32/program_runtime_win32.h"

#include <windows.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {

void Win32ProgramRuntime::end_program(int code) {
  routines_.run_all();
  ExitProcess(static_cast<UINT>(code));
}

void Win32ProgramRuntime::fatal_error(const std::string& detail) {
  routines_.clear();
  const std::string text = "运行时出错!\n\n" + detail;
  MessageBoxW(nullptr, to_wide(text).c_str(), L"错误", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  ExitProcess(static_cast<UINT>(-1));
}

}  // namespace korvane::win32
