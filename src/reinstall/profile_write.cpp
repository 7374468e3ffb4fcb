#include "reinstall/profile_write.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace korvane::reinstall {
namespace {

constexpr std::string_view kNewLine = "\r\n";

struct Line {
  std::size_t begin;     // offset of the line's text
  std::size_t text_end;  // offset of its line end ("\r\n", "\n", a bare "\r") or of the file's end
  std::size_t end;       // offset after its line end
};

std::vector<Line> split_lines(std::string_view file) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < file.size()) {
    const std::size_t text_end = std::min(file.find_first_of("\r\n", pos), file.size());
    std::size_t end = text_end;
    if (end < file.size()) end += file.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back({pos, text_end, end});
    pos = end;
  }
  return lines;
}

std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// ASCII letters match either case. A GBK character's two bytes are compared
// as they are: its second byte may fall in A-Z (丄 is 81 41, 乤 81 61).
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto byte = static_cast<unsigned char>(a[i]);
    if (byte >= 0x81 && byte <= 0xFE && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

std::optional<std::string_view> section_name(std::string_view text) {
  text = trim(text);
  if (text.empty() || text.front() != '[') return std::nullopt;
  const std::size_t close = text.find(']');
  return trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

std::optional<std::string_view> key_name(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return trim(text.substr(0, equals));
}

// Where the section and the key lie in the file.
struct Placement {
  std::optional<std::size_t> section_line;  // index of the header
  std::optional<std::size_t> key_line;      // index of the key's line
  std::size_t last_content_line = 0;        // last non-blank line of the section
};

Placement locate(std::string_view file, const std::vector<Line>& lines, std::string_view section,
                 std::string_view key) {
  Placement placement;
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = file.substr(lines[i].begin, lines[i].text_end - lines[i].begin);
    if (const auto name = section_name(text)) {
      if (inside) break;  // the first section of that name is the one used
      if (same_name(*name, section)) {
        inside = true;
        placement.section_line = placement.last_content_line = i;
      }
      continue;
    }
    if (!inside) continue;
    if (!trim(text).empty()) placement.last_content_line = i;
    const auto name = key_name(text);
    if (name && same_name(*name, key)) {
      placement.key_line = i;
      break;
    }
  }
  return placement;
}

// The file up to the end of `line`, whose line end is made CRLF when it is a
// bare CR or missing: what follows then starts a line of its own also for a
// reader that splits lines on LF only (as boot.ini's readers may).
std::string through_line_ending_in_crlf(std::string_view file, const Line& line) {
  std::string out(file.substr(0, line.text_end));
  const std::string_view ending = file.substr(line.text_end, line.end - line.text_end);
  out.append(ending.empty() || ending == "\r" ? kNewLine : ending);
  return out;
}

}  // namespace

std::string set_profile_value(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view value) {
  const std::vector<Line> lines = split_lines(file);
  const Placement placement = locate(file, lines, section, key);
  const std::string key_line = std::string(key) + "=" + std::string(value);

  std::string out;
  if (placement.key_line) {
    const Line& line = lines[*placement.key_line];
    out.append(file.substr(0, line.begin)).append(key_line).append(file.substr(line.text_end));
    return out;
  }
  if (placement.section_line) {
    const Line& line = lines[placement.last_content_line];
    out = through_line_ending_in_crlf(file, line);
    out.append(key_line).append(kNewLine).append(file.substr(line.end));
    return out;
  }
  if (!lines.empty()) out = through_line_ending_in_crlf(file, lines.back());
  out.append("[").append(section).append("]").append(kNewLine).append(key_line).append(kNewLine);
  return out;
}

bool profile_has_key(std::string_view file, std::string_view section, std::string_view key) {
  return locate(file, split_lines(file), section, key).key_line.has_value();
}

std::optional<std::string> profile_value(std::string_view file, std::string_view section, std::string_view key) {
  const std::vector<Line> lines = split_lines(file);
  const Placement placement = locate(file, lines, section, key);
  if (!placement.key_line) return std::nullopt;
  const Line& line = lines[*placement.key_line];
  const std::string_view text = file.substr(line.begin, line.text_end - line.begin);
  return std::string(trim(text.substr(text.find('=') + 1)));
}

bool write_ini_value(platform::FileSystem& files, const std::string& path, std::string_view section,
                     std::string_view key, std::string_view value) {
  std::optional<std::string> current = files.read_file(path);
  if (!current && files.file_exists(path)) return false;
  return files.write_file(path, set_profile_value(current.value_or(std::string()), section, key, value));
}

}  // namespace korvane::reinstall
