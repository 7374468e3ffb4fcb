#pragma once
// The program's client of the download engine: starts and stops it, creates
// and drives one task, and turns the task's progress into the download page's
// texts.
#include <cstdint>
#include <string>

#include "engine/task_params.h"
#include "platform/engine_sdk.h"

namespace korvane::engine {

// What query_task_info reports of a task, in the engine's order.
struct TaskProgress {
  std::string status_text;
  std::string error_text;
  std::string task_file_name;
  std::string total_size_text;
  std::string downloaded_size_text;
  float progress_percent = 0;
  std::int32_t extra_count_1 = 0;
  std::int32_t extra_count_2 = 0;
  std::string extra_size_text_1;
  std::string extra_size_text_2;
  std::string extra_size_text_3;
  std::string current_speed_text;
  std::string extra_speed_text_1;
  std::string extra_speed_text_2;
  std::int32_t extra_value_1 = 0;
  std::int32_t extra_value_2 = 0;
  std::string time_left_text;
};

// The layout of the engine's task information block.
namespace task_info_block {
inline constexpr std::size_t size = 1688;
inline constexpr std::size_t status = 0, error_code = 4, info_file_name = 8, info_file_name_bytes = 520,
                             total_size = 1048, downloaded_size = 1056, progress = 1064, extra_count_1 = 1072,
                             extra_count_2 = 1076, extra_size_2 = 1104, extra_size_1 = 1120, extra_size_3 = 1128,
                             speed = 1152, extra_speed_2 = 1156, extra_speed_1 = 1160, extra_value_2 = 1164,
                             extra_value_1 = 1172;
}  // namespace task_info_block

class DownloadEngine {
 public:
  explicit DownloadEngine(platform::EngineSdk& sdk) : sdk_(sdk) {}

  // Nothing to release: the engine's state lives in the engine.
  void destroy() {}

  std::int32_t init() { return sdk_.XL_Init(); }
  std::int32_t uninit() { return sdk_.XL_UnInit(); }
  // The engine takes the save folder before the file name; this takes them
  // the other way round.
  std::int32_t create_task_by_url(const std::string& address, const std::string& file_name,
                                  const std::string& save_folder, std::int32_t flag);
  std::int32_t start_task(std::int32_t task_id) { return sdk_.XL_StartTask(task_id); }
  std::int32_t stop_task(std::int32_t task_id) { return sdk_.XL_StopTask(task_id); }
  std::int32_t force_stop_task(std::int32_t task_id) { return sdk_.XL_ForceStopTask(task_id); }
  // Fills `progress` when the engine answers; otherwise leaves it untouched.
  void query_task_info(std::int32_t task_id, TaskProgress& progress);

  // Wrappers of the engine's further entries; the program never calls them.
  std::int32_t init_async() { return sdk_.XL_InitAsyn(); }
  std::int32_t create_task(const CreateTaskArguments& arguments);
  std::int32_t delete_task(std::int32_t task_id) { return sdk_.XL_DeleteTask(task_id); }
  std::int32_t delete_temp_file(const std::string& file_name, const std::string& save_folder);
  void set_speed_limit(std::int32_t limit) { sdk_.XL_SetSpeedLimit(limit); }
  void set_upload_speed_limit(std::int32_t first, std::int32_t second) { sdk_.XL_SetUploadSpeedLimit(first, second); }
  // The plain address of an engine-private one ("thunder://..."); empty when the engine cannot decode it.
  std::string parse_private_url(const std::string& private_url);

 private:
  platform::EngineSdk& sdk_;
};

}  // namespace korvane::engine
