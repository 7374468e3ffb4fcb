#pragma once
// The names of a task's status and error codes as the download page shows them.
#include <cstdint>
#include <string>

namespace korvane::engine {

// "无项目", "错误", "暂停", "下载", "完成", "开始等待", "暂停等待"; empty otherwise.
std::string status_name(std::int32_t status);
// The engine's error codes (decimal); empty for a code outside the table.
std::string error_name(std::int32_t code);

}  // namespace korvane::engine
