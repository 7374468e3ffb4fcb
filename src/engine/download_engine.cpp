/*
 * Implements the DownloadEngine members that need more than a direct call. Texts are converted to
 * UTF-16 for the engine's entries, and parameter blocks are built for task creation and temp-file
 * deletion. The engine's task information block is decoded into TaskProgress. The field helper
 * reads typed values at the offsets task_info_block names, and the progress_text and task_names
 * functions turn those raw numbers into the page's strings.
 */
#include "engine/download_engine.h"

#include <array>
#include <cstring>

#include "engine/progress_text.h"
#include "engine/task_names.h"
#include "engine/utf16_text.h"

namespace korvane::engine {
namespace {

// memcpy is used instead of a pointer cast, so reading T at any offset avoids alignment and
// aliasing problems.
template <typename T>
T field(const std::array<std::uint8_t, task_info_block::size>& block, std::size_t offset) {
  T value;
  std::memcpy(&value, block.data() + offset, sizeof value);  // little-endian, as the engine writes it
  return value;
}

}  // namespace

std::int32_t DownloadEngine::create_task_by_url(const std::string& address, const std::string& file_name,
                                                const std::string& save_folder, std::int32_t flag) {
  // Every text becomes UTF-16 before it reaches the engine.
  return sdk_.XL_CreateTaskByURL(to_utf16(address), to_utf16(save_folder), to_utf16(file_name), flag);
}

std::int32_t DownloadEngine::create_task(const CreateTaskArguments& arguments) {
  // The engine reads through a pointer into this local string, so the block must outlive the call,
  // which it does until the return.
  std::string block = create_task_block(arguments);
  return sdk_.XL_CreateTask(reinterpret_cast<std::uint8_t*>(block.data()));
}

std::int32_t DownloadEngine::delete_temp_file(const std::string& file_name, const std::string& save_folder) {
  std::string block = delete_temp_file_block(file_name, save_folder);
  return sdk_.XL_DelTempFile(reinterpret_cast<std::uint8_t*>(block.data()));
}

std::string DownloadEngine::parse_private_url(const std::string& private_url) {
  constexpr std::int32_t kOutputBytes = 256;
  std::array<std::uint8_t, kOutputBytes> out{};
  // The buffer starts zeroed, so any bytes the engine does not write stay zero units; all 256
  // bytes are handed to from_utf16.
  sdk_.XL_ParseThunderPrivateUrl(to_utf16(private_url), out.data(), kOutputBytes);
  return from_utf16(std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
}

void DownloadEngine::query_task_info(std::int32_t task_id, TaskProgress& progress) {
  namespace b = task_info_block;
  std::array<std::uint8_t, b::size> block{};
  // A zero return means the engine gave no answer, and progress keeps its earlier values instead
  // of showing zeros.
  if (sdk_.XL_QueryTaskInfoEx(task_id, block.data()) == 0) return;

  // total, downloaded and speed are kept as numbers because time_left_text needs them raw besides
  // their texts.
  const auto total = field<std::int64_t>(block, b::total_size);
  const auto downloaded = field<std::int64_t>(block, b::downloaded_size);
  const auto speed = field<std::int32_t>(block, b::speed);
  progress.status_text = status_name(field<std::int32_t>(block, b::status));
  progress.error_text = error_name(field<std::int32_t>(block, b::error_code));
  // The file name field is a fixed UTF-16 area of info_file_name_bytes bytes starting at
  // info_file_name, and the whole area is converted.
  progress.task_file_name = from_utf16(
      std::string_view(reinterpret_cast<const char*>(block.data() + b::info_file_name), b::info_file_name_bytes));
  progress.total_size_text = size_text(total);
  progress.downloaded_size_text = size_text(downloaded);
  // The engine reports a fraction; progress_percent scales it by 100 and clamps it, so 0.5 becomes
  // 50.
  progress.progress_percent = progress_percent(field<float>(block, b::progress));
  progress.extra_count_1 = field<std::int32_t>(block, b::extra_count_1);
  progress.extra_count_2 = field<std::int32_t>(block, b::extra_count_2);
  progress.extra_size_text_1 = size_text(field<std::int64_t>(block, b::extra_size_1));
  progress.extra_size_text_2 = size_text(field<std::int64_t>(block, b::extra_size_2));
  progress.extra_size_text_3 = size_text(field<std::int64_t>(block, b::extra_size_3));
  progress.current_speed_text = speed_text(speed);
  progress.extra_speed_text_1 = speed_text(field<std::int32_t>(block, b::extra_speed_1));
  progress.extra_speed_text_2 = speed_text(field<std::int32_t>(block, b::extra_speed_2));
  progress.extra_value_1 = field<std::int32_t>(block, b::extra_value_1);
  progress.extra_value_2 = field<std::int32_t>(block, b::extra_value_2);
  // Example: a total of 10,000,000 bytes with 0 downloaded at 1,000,000 bytes per second gives 10
  // seconds, shown as 0：0：10.
  progress.time_left_text = time_left_text(total, downloaded, speed);
}

}  // namespace korvane::engine
