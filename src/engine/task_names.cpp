/*
 * Maps the engine's status and error codes to the names the download page shows, giving empty text
 * for any code the tables lack.
 */
#include "engine/task_names.h"

#include <utility>

namespace korvane::engine {

std::string status_name(std::int32_t status) {
  static constexpr const char* kNames[] = {"无项目", "错误", "暂停", "下载", "完成", "开始等待", "暂停等待"};
  // Status codes index the array directly, so only 0 to 6 have names.
  if (status < 0 || status >= static_cast<std::int32_t>(std::size(kNames))) return {};
  return kNames[status];
}

std::string error_name(std::int32_t code) {
  static constexpr std::pair<std::int32_t, const char*> kNames[] = {
      {0, "未知错误"},       {1, "创建文件失败"},     {2, "写文件失败"},       {3, "读文件失败"},
      {4, "重命名失败"},     {5, "文件片校验失败"},   {6, "文件全文校验失败"}, {7, "删除文件失败失败"},
      {10, "无效的DOWN地址"}, {20, "代理类型未知"},    {21, "代理认证失败"},    {30, "http下载中无ip可用"},
      {40, "任务超时"},       {41, "任务取消"},        {42, "MINITP崩溃"},      {43, "TaskId 非法"},
  };
  // The error codes have gaps, so the table is searched pair by pair instead of indexed.
  for (const auto& [value, name] : kNames)
    if (value == code) return name;
  return {};
}

}  // namespace korvane::engine
