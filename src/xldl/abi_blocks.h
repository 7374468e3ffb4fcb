// The two records exchanged through the C entry points, byte for byte.
// Texts are UTF-16LE; every record is little-endian and packed as laid out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xldl {

#pragma pack(push, 4)

// Filled by XL_QueryTaskInfoEx.
struct TaskInfoBlock {
  int32_t status;                 // TaskStatus
  int32_t error_code;             // ErrorCode
  char16_t info_file_name[260];   // zero-terminated
  char16_t reserved_name[260];
  int64_t total_size;             // bytes; 0 while unknown
  int64_t downloaded_size;        // bytes on disk (or about to be written)
  float progress;                 // fraction of 1
  uint8_t reserved_1068[4];
  int32_t extra_count_1;          // connections transferring now
  int32_t extra_count_2;          // connections the task may use
  uint8_t reserved_1080[24];
  int64_t extra_size_2;           // bytes already on disk when the task started
  uint8_t reserved_1112[8];
  int64_t extra_size_1;           // bytes received since the task started
  int64_t extra_size_3;           // bytes received and thrown away (retries, changed remote)
  uint8_t reserved_1136[16];
  int32_t speed;                  // bytes per second, smoothed
  int32_t extra_speed_2;          // upload speed: always 0
  int32_t extra_speed_1;          // average speed since the task started
  int32_t extra_value_2;          // failed attempts so far
  uint8_t reserved_1168[4];
  int32_t extra_value_1;          // seconds since the task started
  int32_t reserved_1176[128];
};

// Read by XL_CreateTask and XL_DelTempFile.
struct EngineTaskParams {
  int32_t field_0;
  char16_t url[2084];
  char16_t referrer[2084];
  char16_t cookies[4096];
  char16_t file_name[260];
  char16_t reserved_name[260];
  char16_t save_folder[260];
  int32_t field_18092;
  int32_t field_18096;
  uint8_t reserved_18100[128];
  uint8_t reserved_18228[128];
  int32_t field_18356;
  int32_t field_18360;
  int32_t field_18364;
  int32_t field_18368;
  int32_t reserved_18372[4096];
};

#pragma pack(pop)

static_assert(sizeof(TaskInfoBlock) == 1688);
static_assert(offsetof(TaskInfoBlock, error_code) == 4);
static_assert(offsetof(TaskInfoBlock, info_file_name) == 8);
static_assert(offsetof(TaskInfoBlock, total_size) == 1048);
static_assert(offsetof(TaskInfoBlock, downloaded_size) == 1056);
static_assert(offsetof(TaskInfoBlock, progress) == 1064);
static_assert(offsetof(TaskInfoBlock, extra_count_1) == 1072);
static_assert(offsetof(TaskInfoBlock, extra_count_2) == 1076);
static_assert(offsetof(TaskInfoBlock, extra_size_2) == 1104);
static_assert(offsetof(TaskInfoBlock, extra_size_1) == 1120);
static_assert(offsetof(TaskInfoBlock, extra_size_3) == 1128);
static_assert(offsetof(TaskInfoBlock, speed) == 1152);
static_assert(offsetof(TaskInfoBlock, extra_speed_2) == 1156);
static_assert(offsetof(TaskInfoBlock, extra_speed_1) == 1160);
static_assert(offsetof(TaskInfoBlock, extra_value_2) == 1164);
static_assert(offsetof(TaskInfoBlock, extra_value_1) == 1172);

static_assert(sizeof(EngineTaskParams) == 34756);
static_assert(offsetof(EngineTaskParams, url) == 4);
static_assert(offsetof(EngineTaskParams, referrer) == 4172);
static_assert(offsetof(EngineTaskParams, cookies) == 8340);
static_assert(offsetof(EngineTaskParams, file_name) == 16532);
static_assert(offsetof(EngineTaskParams, save_folder) == 17572);
static_assert(offsetof(EngineTaskParams, field_18356) == 18356);
static_assert(offsetof(EngineTaskParams, field_18360) == 18360);
static_assert(offsetof(EngineTaskParams, field_18364) == 18364);
static_assert(offsetof(EngineTaskParams, field_18368) == 18368);

}  // namespace xldl
