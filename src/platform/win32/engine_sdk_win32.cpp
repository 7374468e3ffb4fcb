/*
 * Binds each engine entry lazily: every wrapper asks entry() for its cached pointer, which loads
 * the library once through load_library() and resolves the name with GetProcAddress. The wrapper
 * then calls that pointer through a type matching the entry's signature. Text arguments go in as
 * UTF-16LE byte strings reinterpreted as wide strings. A load that fails on a sharing or lock
 * violation is retried while the UI keeps pumping messages. An entry that still cannot be found is
 * reported through fatal_error.
 */
#include "platform/win32/engine_sdk_win32.h"

namespace korvane::win32 {
namespace {

// The engine's entries take and return 32-bit values, caller cleans the stack.
using NoArgs = std::int32_t(__cdecl*)();
using OneId = std::int32_t(__cdecl*)(std::int32_t);
using CreateByUrl = std::int32_t(__cdecl*)(const wchar_t*, const wchar_t*, const wchar_t*, std::int32_t);
using QueryInfo = std::int32_t(__cdecl*)(std::int32_t, std::uint8_t*);
using Block = std::int32_t(__cdecl*)(std::uint8_t*);
using TwoValues = std::int32_t(__cdecl*)(std::int32_t, std::int32_t);
using ParseUrl = std::int32_t(__cdecl*)(const wchar_t*, std::uint8_t*, std::int32_t);

// Attempts 0 to 100 give 101 loads with 100 waits of 100 ms between them, about ten seconds in
// all.
constexpr int kBindAttempts = 100;  // 100 ms each: ten seconds for the writer to finish

// Reinterprets the bytes without converting them, so the caller must supply UTF-16LE text.
const wchar_t* wide(const std::string& utf16le) { return reinterpret_cast<const wchar_t*>(utf16le.data()); }

// Goes through void* to turn the untyped FARPROC into the entry's own function pointer type.
template <typename F>
F as(FARPROC proc) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(proc));
}

}  // namespace

HMODULE Win32EngineSdk::load_library() {
  for (int attempt = 0;; ++attempt) {
    HMODULE library = LoadLibraryExA(kLibraryPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);  // an ASCII path
    // Read at once, before any other call can overwrite the load's error code.
    const DWORD error = GetLastError();
    // Stops on success, after the last attempt, or on any error other than a sharing or lock
    // violation, returning the handle or nullptr.
    if (library || attempt == kBindAttempts || (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION)) {
      return library;
    }
    // Waits while the UI still handles messages, so the windows stay responsive during the
    // retries.
    ui_.pumping_wait(100, 0);
  }
}

// Returns the cached pointer when set; otherwise loads the library if needed, resolves `name` into
// `cache`, and on failure passes a message naming the library path and the entry to fatal_error.
FARPROC Win32EngineSdk::entry(const char* name, FARPROC& cache) {
  if (cache) return cache;
  // A failed load leaves library_ null, so the next entry call tries to load it again.
  if (!library_) library_ = load_library();
  if (library_) cache = GetProcAddress(library_, name);
  if (!cache) {
    program_.fatal_error(std::string("无法找到指定DLL库文件“") + kLibraryPath + "”中的输出命令“" + name + "”");
  }
  return cache;
}

// Each wrapper below uses its own cache member, casts the entry to the matching signature,
// forwards its arguments and returns the engine's 32-bit answer.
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

std::int32_t Win32EngineSdk::XL_InitAsyn() { return as<NoArgs>(entry("XL_InitAsyn", init_async_))(); }

std::int32_t Win32EngineSdk::XL_CreateTask(std::uint8_t* params) {
  return as<Block>(entry("XL_CreateTask", create_task_))(params);
}

std::int32_t Win32EngineSdk::XL_DeleteTask(std::int32_t task_id) {
  return as<OneId>(entry("XL_DeleteTask", delete_task_))(task_id);
}

std::int32_t Win32EngineSdk::XL_DelTempFile(std::uint8_t* params) {
  return as<Block>(entry("XL_DelTempFile", del_temp_file_))(params);
}

// The engine's answer is dropped here and in the upload limit below.
void Win32EngineSdk::XL_SetSpeedLimit(std::int32_t limit) {
  as<OneId>(entry("XL_SetSpeedLimit", set_speed_limit_))(limit);
}

void Win32EngineSdk::XL_SetUploadSpeedLimit(std::int32_t first, std::int32_t second) {
  as<TwoValues>(entry("XL_SetUploadSpeedLimit", set_upload_speed_limit_))(first, second);
}

std::int32_t Win32EngineSdk::XL_ParseThunderPrivateUrl(const std::string& private_url, std::uint8_t* out,
                                                       std::int32_t out_size) {
  return as<ParseUrl>(entry("XL_ParseThunderPrivateUrl", parse_private_url_))(wide(private_url), out, out_size);
}

}  // namespace korvane::win32
