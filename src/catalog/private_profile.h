#pragma once
// Reading INI files the way Windows' private-profile functions read them:
// the file's GBK bytes are decoded first; section and key names match
// without regard to ASCII letter case, the first match wins, values lose
// their surrounding blanks and one pair of enclosing quotes, and a value is
// cut to 10,239 bytes (as GBK). Missing file, section or key read as empty.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace korvane::catalog {

class PrivateProfile {
 public:
  // Parses the bytes of an INI file in GBK; bytes that are not GBK read as U+FFFD.
  PrivateProfile(std::string_view gbk_bytes, const platform::TextCodec& codec);

  // The value of `key` in `section` (names as UTF-8), or `default_value`.
  std::string value(std::string_view section, std::string_view key, std::string_view default_value = "") const;

  static constexpr std::size_t kValueLimitBytes = 10239;

 private:
  struct Key {
    std::string name;
    std::optional<std::string> value;  // none: a line without "="
  };
  struct Section {
    std::string name;
    std::vector<Key> keys;
  };

  const platform::TextCodec& codec_;
  std::vector<Section> sections_;
  // The first section of each name, by its lower-case name: the lookups of
  // a large catalogue stay linear.
  std::unordered_map<std::string, std::size_t> first_section_;
};

// One value from the INI file at `path`; `default_value` when the file
// cannot be read or has no such key.
std::string read_ini_value(const platform::FileSystem& files, const platform::TextCodec& codec,
                           const std::string& path, std::string_view section, std::string_view key,
                           std::string_view default_value = "");

}  // namespace korvane::catalog
