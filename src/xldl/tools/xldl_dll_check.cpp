// xldl-dll-check: loads xldl.dll, binds every entry by name and downloads one
// address through it the way the program does, printing the task's progress.
//
//   xldl-dll-check DLL URL FOLDER NAME [STOP_AT]
//
// With STOP_AT the task is stopped once that many bytes are on disk, leaving
// a partial file for the next run to resume.
//
// Exit status: 0 when the task reached "complete" (or "paused" after
// STOP_AT), 3 when the library or an entry is missing, 4 when the engine
// refused a step, 5 on timeout, and 100 + the engine's error code when the
// task failed.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

using NoArgs = int32_t(__cdecl*)();
using OneId = int32_t(__cdecl*)(int32_t);
using CreateByUrl = int32_t(__cdecl*)(const wchar_t*, const wchar_t*, const wchar_t*, int32_t);
using Query = int32_t(__cdecl*)(int32_t, uint8_t*);

template <typename T>
T read(const uint8_t* block, size_t offset) {
  T v;
  std::memcpy(&v, block + offset, sizeof v);
  return v;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: xldl-dll-check DLL URL FOLDER NAME [STOP_AT]\n");
    return 2;
  }
  const HMODULE library = LoadLibraryExW(argv[1], nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) {
    std::fprintf(stderr, "cannot load the library\n");
    return 3;
  }
  static const char* const entries[] = {
      "XL_Init",       "XL_UnInit",        "XL_CreateTaskByURL", "XL_StartTask",      "XL_StopTask",
      "XL_ForceStopTask", "XL_QueryTaskInfoEx", "XL_InitAsyn",     "XL_CreateTask",     "XL_DeleteTask",
      "XL_DelTempFile", "XL_SetSpeedLimit", "XL_SetUploadSpeedLimit", "XL_ParseThunderPrivateUrl"};
  for (const char* name : entries) {
    if (!GetProcAddress(library, name)) {
      std::fprintf(stderr, "missing entry %s\n", name);
      return 3;
    }
  }
  auto entry = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(library, name)); };
  const auto init = reinterpret_cast<NoArgs>(entry("XL_Init"));
  const auto uninit = reinterpret_cast<NoArgs>(entry("XL_UnInit"));
  const auto create = reinterpret_cast<CreateByUrl>(entry("XL_CreateTaskByURL"));
  const auto start = reinterpret_cast<OneId>(entry("XL_StartTask"));
  const auto query = reinterpret_cast<Query>(entry("XL_QueryTaskInfoEx"));
  const auto stop = reinterpret_cast<OneId>(entry("XL_StopTask"));
  const long long stop_at = argc == 6 ? std::wcstoll(argv[5], nullptr, 10) : -1;

  if (init() == 0 || init() == 0) return 4;  // a repeated start is accepted
  const int32_t task = create(argv[2], argv[3], argv[4], 1);
  if (task == 0 || start(task) == 0) return 4;
  uint8_t block[1688];
  for (int tick = 0; tick < 1200; ++tick) {
    Sleep(100);
    std::memset(block, 0, sizeof block);
    if (query(task, block) == 0) return 4;
    const int32_t status = read<int32_t>(block, 0);
    std::printf("status %d error %d total %lld downloaded %lld speed %d\n", status, read<int32_t>(block, 4),
                static_cast<long long>(read<int64_t>(block, 1048)), static_cast<long long>(read<int64_t>(block, 1056)),
                read<int32_t>(block, 1152));
    std::fflush(stdout);
    if (stop_at >= 0 && status == 3 && read<int64_t>(block, 1056) >= stop_at && stop(task) == 0) return 4;
    if (status == 4 || status == 1 || (stop_at >= 0 && status == 2)) {
      uninit();
      return status == 1 ? 100 + read<int32_t>(block, 4) : 0;
    }
  }
  uninit();
  return 5;
}
