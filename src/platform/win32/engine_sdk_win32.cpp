#include "platform/win32/engine_sdk_win32.h"

namespace korvane::win32 {
namespace {

// The engine's entries take and return 32-bit values, caller cleans the stack.
using NoArgs = std::int32_t(__cdecl*)();
using OneId = std::int32_t(__cdecl*)(std::int32_t);
using CreateByUrl = std::int32_t(__cdecl*)(const wchar_t*, const wchar_t*, const wchar_t*, std::int32_t);
using QueryInfo = std::int32_t(__cdecl*)(std::int32_t, std::uint8_t*);

const wchar_t* wide(const std::string& utf16le) { return reinterpret_cast<const wchar_t*>(utf16le.data()); }

template <typename F>
F as(FARPROC proc) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(proc));
}

}  // namespace

FARPROC Win32EngineSdk::entry(const char* name, FARPROC& cache) {
  if (cache) return cache;
  if (!library_) library_ = LoadLibraryExW(L"C:\\wkt\\xldl.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (library_) cache = GetProcAddress(library_, name);
  if (!cache) {
    program_.fatal_error(std::string("无法找到指定DLL库文件“") + kLibraryPath + "”中的输出命令“" + name + "”");
  }
  return cache;
}

std::int32_t Win32EngineSdk::XL_Init() { return as<NoArgs>(entry("XL_Init", init_))(); }

std::int32_t Win32EngineSdk::XL_UnInit() { return as<NoArgs>(entry("XL_UnInit", uninit_))(); }

std::int32_t Win32EngineSdk::XL_CreateTaskByURL(const std::string& address, const std::string& save_folder,
                                                const std::string& file_name, std::int32_t flag) {
  return as<CreateByUrl>(entry("XL_CreateTaskByURL", create_task_by_url_))(wide(address), wide(save_folder),
                                                                           wide(file_name), flag);
}

std::int32_t Win32EngineSdk::XL_StartTask(std::int32_t task_id) {
  return as<OneId>(entry("XL_StartTask", start_task_))(task_id);
}

std::int32_t Win32EngineSdk::XL_StopTask(std::int32_t task_id) {
  return as<OneId>(entry("XL_StopTask", stop_task_))(task_id);
}

std::int32_t Win32EngineSdk::XL_ForceStopTask(std::int32_t task_id) {
  return as<OneId>(entry("XL_ForceStopTask", force_stop_task_))(task_id);
}

std::int32_t Win32EngineSdk::XL_QueryTaskInfoEx(std::int32_t task_id, std::uint8_t* block) {
  return as<QueryInfo>(entry("XL_QueryTaskInfoEx", query_task_info_ex_))(task_id, block);
}

}  // namespace korvane::win32
