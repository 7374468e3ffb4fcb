#include "catalog/private_profile.h"

#include <optional>

#include "catalog/text_ops.h"

namespace korvane::catalog {
namespace {

// Blanks as the profile reader counts them: ASCII white space and Ctrl-Z.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == 0x1A; }

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && to_ascii_lower(a) == to_ascii_lower(b);
}

// A text ends at its first zero byte, as it does in the profile functions.
std::string_view up_to_zero(std::string_view text) { return text.substr(0, text.find('\0')); }

// The first `limit` bytes of a GBK text, never splitting a two-byte character.
std::string_view gbk_prefix(std::string_view gbk, std::size_t limit) {
  std::size_t at = 0;
  while (at < gbk.size()) {
    const auto byte = static_cast<unsigned char>(gbk[at]);
    const std::size_t width = (byte >= 0x81 && byte <= 0xFE && at + 1 < gbk.size()) ? 2 : 1;
    if (at + width > limit) break;
    at += width;
  }
  return gbk.substr(0, at);
}

}  // namespace

PrivateProfile::PrivateProfile(std::string_view gbk_bytes, const platform::TextCodec& codec) : codec_(codec) {
  std::string text;
  codec.gbk_to_utf8(gbk_bytes, text);  // lenient: stray bytes read as U+FFFD

  std::optional<std::size_t> current;  // lines before the first section belong to none
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = trim_blanks(std::string_view(text).substr(start, end - start));
    start = end + 1;
    if (line.empty()) continue;

    if (line.front() == '[') {
      const std::size_t close = line.rfind(']');
      if (close != std::string_view::npos) {
        sections_.push_back({std::string(line.substr(1, close - 1)), {}});
        current = sections_.size() - 1;
        first_section_.emplace(to_ascii_lower(sections_.back().name), *current);
        continue;
      }
    }
    if (!current) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      sections_[*current].keys.push_back({std::string(line), std::nullopt});
    } else {
      sections_[*current].keys.push_back(
          {std::string(trim_blanks(line.substr(0, equals))), std::string(trim_blanks(line.substr(equals + 1)))});
    }
  }
}

std::string PrivateProfile::value(std::string_view section, std::string_view key, std::string_view default_value) const {
  // Only the first section of a name is searched.
  const auto found = first_section_.find(to_ascii_lower(trim_blanks(section)));
  if (found == first_section_.end()) return std::string(default_value);
  key = trim_blanks(key);
  for (const Key& k : sections_[found->second].keys) {
    if (!same_name(k.name, key)) continue;
    if (!k.value) return std::string(default_value);
    std::string_view v = up_to_zero(*k.value);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
      v = v.substr(1, v.size() - 2);
    }
    // GBK never takes more bytes than UTF-8, so only long values need measuring.
    if (v.size() <= kValueLimitBytes) return std::string(v);
    std::string gbk, cut;
    codec_.utf8_to_gbk(v, gbk);
    codec_.gbk_to_utf8(gbk_prefix(gbk, kValueLimitBytes), cut);
    return cut;
  }
  return std::string(default_value);
}

std::string read_ini_value(const platform::FileSystem& files, const platform::TextCodec& codec, const std::string& path,
                           std::string_view section, std::string_view key, std::string_view default_value) {
  const std::optional<std::string> bytes = files.read_file(path);
  if (!bytes) return std::string(default_value);
  return PrivateProfile(*bytes, codec).value(section, key, default_value);
}

}  // namespace korvane::catalog
