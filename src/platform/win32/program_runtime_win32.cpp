#include "platform/win32/program_runtime_win32.h"

#include <windows.h>

#include <cstdlib>
#include <iterator>
#include <new>

#include "platform/win32/utf.h"

namespace korvane::win32 {
namespace {

// The run-time error box, then the end with -1. No exit routine runs: they
// live in the runtime's own list, which only end_program walks.
[[noreturn]] void show_fatal_error(const wchar_t* text) {
  MessageBoxW(nullptr, text, L"错误", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  ExitProcess(static_cast<UINT>(-1));
}

}  // namespace

void Win32ProgramRuntime::end_program(int code) {
  routines_.run_all();
  ExitProcess(static_cast<UINT>(code));
}

void Win32ProgramRuntime::fatal_error(const std::string& detail) {
  routines_.clear();
  show_fatal_error(to_wide("运行时出错!\n\n" + detail).c_str());
}

}  // namespace korvane::win32

// Exhausted memory is a fatal run-time error with its own box. The text is
// put together on the stack: there is no memory left to build it in.
void* operator new(std::size_t size) {
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  wchar_t digits[24];
  wchar_t* first = digits + std::size(digits);
  *--first = L'\0';
  std::size_t rest = size;
  do {
    *--first = static_cast<wchar_t>(L'0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  wchar_t text[96] = L"运行时出错!\n\n分配 ";
  lstrcatW(text, first);
  lstrcatW(text, L" 字节内存失败!");
  korvane::win32::show_fatal_error(text);
}
