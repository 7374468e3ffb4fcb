/*
 * Covers the download engine's text tables, its UTF-8 to UTF-16 conversion and the DownloadEngine
 * wrapper around the SDK. The fake SDK records each call as a line of text and hands back a preset
 * raw task-information block. put lays values into that block at the offsets named in
 * task_info_block, so the query tests build the exact bytes that query_task_info decodes into
 * TaskProgress texts and numbers.
 */
#include "engine/download_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "engine/task_names.h"
#include "engine/utf16_text.h"
#include "fakes/fake_engine_sdk.h"

namespace korvane::engine {
namespace {

template <typename T>
void put(std::vector<std::uint8_t>& block, std::size_t offset, T value) {
  // Copies the raw bytes of `value` in host order. Callers keep offset plus sizeof value within
  // the block.
  std::memcpy(block.data() + offset, &value, sizeof value);
}

TEST(TaskNames, StatusAndErrorTables) {
  EXPECT_EQ(status_name(0), "无项目");
  EXPECT_EQ(status_name(4), "完成");
  EXPECT_EQ(status_name(6), "暂停等待");
  // 7 and -1 fall outside the status table and give empty text rather than failing.
  EXPECT_EQ(status_name(7), "");
  EXPECT_EQ(status_name(-1), "");
  EXPECT_EQ(error_name(0), "未知错误");
  EXPECT_EQ(error_name(7), "删除文件失败失败");
  EXPECT_EQ(error_name(10), "无效的DOWN地址");
  EXPECT_EQ(error_name(16), "") << "the codes are decimal";
  EXPECT_EQ(error_name(43), "TaskId 非法");
  EXPECT_EQ(error_name(44), "");
}

TEST(Utf16Text, RoundTripsAndTerminates) {
  // Output is little-endian UTF-16 with a zero unit appended, so an empty input gives exactly two
  // zero bytes.
  EXPECT_EQ(to_utf16(""), std::string(2, '\0'));
  EXPECT_EQ(to_utf16("A"), std::string("A\0\0\0", 4));
  EXPECT_EQ(to_utf16("装"), std::string("\xC5\x88\0\0", 4));
  for (const char* text : {"D:\\tesmo", "win10专业版.gho", "emoji 😀 ok"})
    EXPECT_EQ(from_utf16(to_utf16(text)), text);
  EXPECT_EQ(from_utf16(std::string("A\0\0\0B\0", 6)), "A") << "stops at the first zero unit";
  EXPECT_EQ(from_utf16(std::string("\x00\xD8" "A\0", 4)), "\xEF\xBF\xBD" "A") << "a lone surrogate";
}

TEST(Utf16Text, OverlongFormsAndSurrogatesBecomeTheReplacementCharacter) {
  const std::string fffd = "\xFD\xFF";
  const std::pair<std::string, std::string> cases[] = {
      {"a\xC0\x80" "b", std::string("a\0", 2) + fffd + std::string("b\0", 2)},  // an overlong NUL would cut the text
      {"..\xC0\xAF", std::string(".\0.\0", 4) + fffd},                        // an overlong "/"
      {"\xE0\x80\xAF", fffd},                            // the same in three bytes
      {"\xF0\x80\x80\xAF", fffd},                        // and in four
      {"\xED\xA0\x80", fffd},                            // an encoded high surrogate
      {"\xC2\x80", std::string("\x80\0", 2)},           // the shortest forms stay
      {"\xE0\xA0\x80", std::string("\x00\x08", 2)},
      {"\xF0\x90\x80\x80", std::string("\x00\xD8\x00\xDC", 4)},
  };
  // Each expected unit string gains the two-byte terminator that to_utf16 always appends.
  for (const auto& [utf8, units] : cases) EXPECT_EQ(to_utf16(utf8), units + std::string(2, '\0')) << utf8;
}

TEST(DownloadEngine, CreateTaskPassesFolderBeforeName) {
  fakes::FakeEngineSdk sdk;
  DownloadEngine engine(sdk);
  sdk.next_task_id = 77;
  EXPECT_EQ(engine.create_task_by_url("http://h/a.gho", "win7.gho", "D:\\tesmo", 1), 77);
  // The SDK receives the URL, then the folder, then the name, the reverse of the wrapper's
  // argument order.
  EXPECT_EQ(sdk.calls, std::vector<std::string>{"XL_CreateTaskByURL http://h/a.gho D:\\tesmo win7.gho 1"});
}

TEST(DownloadEngine, QueryFillsEveryOutputFromTheBlock) {
  namespace b = task_info_block;
  fakes::FakeEngineSdk sdk;
  std::vector<std::uint8_t> block(b::size, 0);
  put<std::int32_t>(block, b::status, 3);
  put<std::int32_t>(block, b::error_code, 41);
  const std::string name = to_utf16("win10.gho");
  std::memcpy(block.data() + b::info_file_name, name.data(), name.size());
  put<std::int64_t>(block, b::total_size, 1073741824);
  put<std::int64_t>(block, b::downloaded_size, 0);
  put<float>(block, b::progress, 0.5f);
  put<std::int32_t>(block, b::extra_count_1, 7);
  put<std::int32_t>(block, b::extra_count_2, 8);
  put<std::int64_t>(block, b::extra_size_1, 1572864);
  put<std::int64_t>(block, b::extra_size_2, 512);
  put<std::int64_t>(block, b::extra_size_3, 1610612736);
  put<std::int32_t>(block, b::speed, 1048576);
  put<std::int32_t>(block, b::extra_speed_1, 1536);
  put<std::int32_t>(block, b::extra_speed_2, 128);
  put<std::int32_t>(block, b::extra_value_1, 15);
  put<std::int32_t>(block, b::extra_value_2, 16);
  sdk.task_info = std::string(block.begin(), block.end());

  DownloadEngine engine(sdk);
  TaskProgress p;
  engine.query_task_info(77, p);
  EXPECT_EQ(p.status_text, "下载");
  EXPECT_EQ(p.error_text, "任务取消");
  EXPECT_EQ(p.task_file_name, "win10.gho");
  // 1073741824 bytes is 1024 × 1048576, so the size is shown as 1024MB.
  EXPECT_EQ(p.total_size_text, "1024MB");
  EXPECT_EQ(p.downloaded_size_text, "0KB");
  EXPECT_FLOAT_EQ(p.progress_percent, 50.0f);
  EXPECT_EQ(p.extra_count_1, 7);
  EXPECT_EQ(p.extra_count_2, 8);
  // 1572864 bytes is 1.5 × 1048576, giving 1.5MB. In the same way 512 bytes gives 0.5KB, and
  // 1610612736 bytes gives 1.5GB.
  EXPECT_EQ(p.extra_size_text_1, "1.5MB");
  EXPECT_EQ(p.extra_size_text_2, "0.5KB");
  EXPECT_EQ(p.extra_size_text_3, "1.5GB");
  // Speeds are bytes divided by 1024 with two decimals: 1048576 gives 1024.00, and 128 gives
  // 0.125, shown as 0.13.
  EXPECT_EQ(p.current_speed_text, "1024.00KB/S");
  EXPECT_EQ(p.extra_speed_text_1, "1.50KB/S");
  EXPECT_EQ(p.extra_speed_text_2, "0.13KB/S");
  EXPECT_EQ(p.extra_value_1, 15);
  EXPECT_EQ(p.extra_value_2, 16);
  // Time left is the remaining bytes, 1073741824 − 0, over the speed of 1048576 per second. That
  // is 1024 s, shown unpadded as 0 hours, 17 minutes and 4 s. The progress field of 0.5 does not
  // enter it.
  EXPECT_EQ(p.time_left_text, "0：17：4");
}

TEST(DownloadEngine, UnansweredQueryChangesNothing) {
  fakes::FakeEngineSdk sdk;
  DownloadEngine engine(sdk);
  TaskProgress p;
  p.status_text = "before";
  p.progress_percent = 12;
  // With no block preset, the query leaves every field of the TaskProgress as it was.
  engine.query_task_info(1, p);
  EXPECT_EQ(p.status_text, "before");
  EXPECT_FLOAT_EQ(p.progress_percent, 12);
  EXPECT_TRUE(p.time_left_text.empty());
}

TEST(DownloadEngine, FileNameWithoutZeroUnitStaysInsideItsField) {
  namespace b = task_info_block;
  fakes::FakeEngineSdk sdk;
  std::vector<std::uint8_t> block(b::size, 0);
  // Every unit of the name field is `x` with no zero unit, and the byte just past the field is
  // `y`. The expected 260 characters show that decoding stops at the field's end.
  for (std::size_t i = 0; i < b::info_file_name_bytes; i += 2) block[b::info_file_name + i] = 'x';
  block[b::info_file_name_bytes + b::info_file_name] = 'y';  // the reserved field after it
  sdk.task_info = std::string(block.begin(), block.end());
  DownloadEngine engine(sdk);
  TaskProgress p;
  engine.query_task_info(1, p);
  EXPECT_EQ(p.task_file_name, std::string(260, 'x'));
}

TEST(DownloadEngine, FurtherEntriesPassTheirArguments) {
  fakes::FakeEngineSdk sdk;
  DownloadEngine engine(sdk);
  sdk.parsed_url = "http://images.example/win7.gho";
  EXPECT_EQ(engine.parse_private_url("thunder://QUFodHRwOi8vWlo="), "http://images.example/win7.gho");
  engine.set_speed_limit(512);
  engine.set_upload_speed_limit(3, 4);
  engine.init_async();
  engine.delete_task(9);
  engine.delete_temp_file("a.gho", "D:\\tesmo");
  // Some call in this sequence hands the SDK a parameter block of exactly task_params_block::size
  // bytes.
  EXPECT_EQ(sdk.last_params.size(), task_params_block::size);
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"XL_ParseThunderPrivateUrl thunder://QUFodHRwOi8vWlo= 256",
                                                 "XL_SetSpeedLimit 512", "XL_SetUploadSpeedLimit 3 4", "XL_InitAsyn",
                                                 "XL_DeleteTask 9", "XL_DelTempFile"}));
  sdk.parsed_url = std::string(300, 'x');
  // A 300-character answer does not fit the 256 the parse call passes, so the wrapper returns
  // empty text.
  EXPECT_EQ(engine.parse_private_url("thunder://long"), "") << "an answer that does not fit its buffer";
}

}  // namespace
}  // namespace korvane::engine
