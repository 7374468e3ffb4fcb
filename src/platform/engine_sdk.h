#pragma once
// The download engine's library as the program calls it: one method per
// entry point, texts as zero-terminated UTF-16LE byte blocks, blocks by
// pointer. The Windows adapter binds each entry by name from C:\wkt\xldl.dll
// on its first call and ends the program with a fatal error when it cannot.
#include <cstdint>
#include <string>

namespace korvane::platform {

class EngineSdk {
 public:
  virtual ~EngineSdk() = default;

  virtual std::int32_t XL_Init() = 0;
  virtual std::int32_t XL_UnInit() = 0;
  virtual std::int32_t XL_CreateTaskByURL(const std::string& address, const std::string& save_folder,
                                          const std::string& file_name, std::int32_t flag) = 0;
  virtual std::int32_t XL_StartTask(std::int32_t task_id) = 0;
  virtual std::int32_t XL_StopTask(std::int32_t task_id) = 0;
  virtual std::int32_t XL_ForceStopTask(std::int32_t task_id) = 0;
  // `block` holds the 1,688-byte task information block.
  virtual std::int32_t XL_QueryTaskInfoEx(std::int32_t task_id, std::uint8_t* block) = 0;

  // Entries the program carries wrappers for but never reaches. `params` is
  // the 34,756-byte task parameter block.
  virtual std::int32_t XL_InitAsyn() = 0;
  virtual std::int32_t XL_CreateTask(std::uint8_t* params) = 0;
  virtual std::int32_t XL_DeleteTask(std::int32_t task_id) = 0;
  virtual std::int32_t XL_DelTempFile(std::uint8_t* params) = 0;
  virtual void XL_SetSpeedLimit(std::int32_t limit) = 0;
  virtual void XL_SetUploadSpeedLimit(std::int32_t first, std::int32_t second) = 0;
  // Writes the decoded address into `out` (`out_size` bytes, zero-terminated UTF-16LE).
  virtual std::int32_t XL_ParseThunderPrivateUrl(const std::string& private_url, std::uint8_t* out,
                                                 std::int32_t out_size) = 0;
};

}  // namespace korvane::platform
