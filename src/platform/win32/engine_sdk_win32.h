#pragma once
// The download engine's library, bound entry by entry from C:\wkt\xldl.dll on
// first use and kept. A library or entry that cannot be bound ends the
// program with the fatal run-time error.
#include <windows.h>

#include "platform/engine_sdk.h"
#include "platform/program_runtime.h"
#include "platform/ui_runtime.h"

namespace korvane::win32 {

class Win32EngineSdk : public platform::EngineSdk {
 public:
  Win32EngineSdk(platform::ProgramRuntime& program, ui::UiRuntime& ui) : program_(program), ui_(ui) {}

  std::int32_t XL_Init() override;
  std::int32_t XL_UnInit() override;
  std::int32_t XL_CreateTaskByURL(const std::string& address, const std::string& save_folder,
                                  const std::string& file_name, std::int32_t flag) override;
  std::int32_t XL_StartTask(std::int32_t task_id) override;
  std::int32_t XL_StopTask(std::int32_t task_id) override;
  std::int32_t XL_ForceStopTask(std::int32_t task_id) override;
  std::int32_t XL_QueryTaskInfoEx(std::int32_t task_id, std::uint8_t* block) override;
  std::int32_t XL_InitAsyn() override;
  std::int32_t XL_CreateTask(std::uint8_t* params) override;
  std::int32_t XL_DeleteTask(std::int32_t task_id) override;
  std::int32_t XL_DelTempFile(std::uint8_t* params) override;
  void XL_SetSpeedLimit(std::int32_t limit) override;
  void XL_SetUploadSpeedLimit(std::int32_t first, std::int32_t second) override;
  std::int32_t XL_ParseThunderPrivateUrl(const std::string& private_url, std::uint8_t* out,
                                         std::int32_t out_size) override;

  static constexpr const char* kLibraryPath = "C:\\wkt\\xldl.dll";

 private:
  // The entry `name`, bound on first use; never returns null.
  FARPROC entry(const char* name, FARPROC& cache);

  HMODULE load_library();

  platform::ProgramRuntime& program_;
  ui::UiRuntime& ui_;
  HMODULE library_ = nullptr;
  FARPROC init_ = nullptr, uninit_ = nullptr, create_task_by_url_ = nullptr, start_task_ = nullptr,
          stop_task_ = nullptr, force_stop_task_ = nullptr, query_task_info_ex_ = nullptr, init_async_ = nullptr,
          create_task_ = nullptr, delete_task_ = nullptr, del_temp_file_ = nullptr, set_speed_limit_ = nullptr,
          set_upload_speed_limit_ = nullptr, parse_private_url_ = nullptr;
};

}  // namespace korvane::win32
