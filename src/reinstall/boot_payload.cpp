/*
 * Checks the build's resources for the required boot files in their fixed order, and turns the
 * first missing one into the message shown to the user.
 */
#include "reinstall/boot_payload.h"

namespace korvane::reinstall {

std::string missing_boot_file(const platform::Resources& resources) {
  for (std::string_view name : kRequiredBootFiles) {
    // An empty resource counts as missing.
    if (resources.resource(name).empty()) return std::string(name);
  }
  return {};
}

std::string boot_payload_refusal(const platform::Resources& resources) {
  const std::string missing = missing_boot_file(resources);
  if (missing.empty()) return {};
  return "缺少引导文件" + missing + "，此版本无法设置重启后的装机环境，请使用完整版本！";
}

}  // namespace korvane::reinstall
