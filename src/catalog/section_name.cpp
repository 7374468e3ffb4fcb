#include "catalog/section_name.h"

#include <array>
#include <string>

#include "catalog/text_ops.h"

namespace korvane::catalog {
namespace {

bool is_forbidden_byte(unsigned char byte) {
  if (byte < 0x20 || byte == 0x7F) return true;
  static constexpr std::string_view kSpecial = " \"%&*,/:;<=>?\\^|";
  return kSpecial.find(static_cast<char>(byte)) != std::string_view::npos;
}

bool is_device_name(std::string_view name) {
  const std::string stem = to_ascii_lower(name.substr(0, name.find('.')));
  static constexpr std::array<std::string_view, 7> kFixed = {"con", "prn", "aux", "nul", "clock$", "conin$", "conout$"};
  for (std::string_view device : kFixed) {
    if (stem == device) return true;
  }
  return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '0' && stem[3] <= '9';
}

// The system backup image is wkt.gho in the working root: a catalogue image
// of that name would be taken for the user's backup, or overwrite it.
bool is_system_backup_name(std::string_view name) { return to_ascii_lower(name) == "wkt"; }

}  // namespace

bool is_safe_section_name(std::string_view name, const platform::TextCodec& codec) {
  std::string gbk;
  if (!codec.utf8_to_gbk(name, gbk)) return false;
  if (gbk.size() > kMaxSectionNameBytes) return false;
  for (char c : gbk) {
    if (is_forbidden_byte(static_cast<unsigned char>(c))) return false;
  }
  return name.find("..") == std::string_view::npos && !is_device_name(name) && !is_system_backup_name(name);
}

}  // namespace korvane::catalog
