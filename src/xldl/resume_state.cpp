/*
 * Reads and writes the resume state file: six text lines (magic, url, length, etag, last-modified
 * and the done runs) followed by a CRC-32 line over everything before it. parse_resume_state
 * checks the checksum first, then the exact line layout, then each number, and rebuilds the done
 * ranges. may_resume and if_range_validator use the saved RemoteVersion to decide whether partial
 * bytes may be reused and which validator to send.
 */
#include "resume_state.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace xldl {
namespace {

constexpr std::string_view magic = "xldl-resume 1";

// A bit-at-a-time CRC-32 with no lookup table.
uint32_t crc32(std::string_view data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

bool parse_i64(std::string_view text, int64_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string serialize_resume_state(const ResumeState& state) {
  std::string body;
  body += magic;
  body += "\nurl " + state.url;
  body += "\nlength " + std::to_string(state.remote.length);
  body += "\netag " + state.remote.etag;
  body += "\nlast-modified " + state.remote.last_modified;
  body += "\ndone";
  // Each run is written as begin-end with an exclusive end, as in " 0-1048576 2097152-3145728".
  for (const auto& run : state.done.runs()) body += " " + std::to_string(run.begin) + "-" + std::to_string(run.end);
  body += "\n";
  char crc[32];
  // The checksum is written as eight lower-case hex digits, which parse_resume_state compares as
  // text.
  std::snprintf(crc, sizeof crc, "crc32 %08x\n", static_cast<unsigned>(crc32(body)));
  return body + crc;
}

std::optional<ResumeState> parse_resume_state(std::string_view text) {
  const auto crc_at = text.rfind("crc32 ");
  // The checksum line must be the last line and exactly "crc32 " plus 8 digits plus a newline,
  // which is 15 bytes.
  if (crc_at == std::string_view::npos || crc_at == 0 || text[crc_at - 1] != '\n' ||
      text.size() != crc_at + 6 + 8 + 1 || text.back() != '\n')
    return std::nullopt;
  char expected[9];
  std::snprintf(expected, sizeof expected, "%08x", static_cast<unsigned>(crc32(text.substr(0, crc_at))));
  // The comparison is textual, so the same checksum written in upper case would not match.
  if (text.substr(crc_at + 6, 8) != expected) return std::nullopt;

  std::vector<std::string_view> lines;
  for (std::string_view rest = text.substr(0, crc_at); !rest.empty();) {
    const auto eol = rest.find('\n');
    lines.push_back(rest.substr(0, eol));
    rest = eol == std::string_view::npos ? std::string_view{} : rest.substr(eol + 1);
  }
  // Returns what follows "key " on line i; "urlx a" is refused because the character right after
  // the key must be a space.
  auto value = [&](size_t i, std::string_view key) -> std::optional<std::string_view> {
    if (i >= lines.size() || !lines[i].starts_with(key) || lines[i].size() < key.size() + 1 ||
        lines[i][key.size()] != ' ')
      return std::nullopt;
    return lines[i].substr(key.size() + 1);
  };
  // Exactly six lines are required: a missing or extra line means a foreign or damaged file.
  if (lines.size() != 6 || lines[0] != magic) return std::nullopt;
  const auto url = value(1, "url"), length = value(2, "length"), etag = value(3, "etag"),
             modified = value(4, "last-modified");
  if (!url || !length || !etag || !modified || !lines[5].starts_with("done")) return std::nullopt;

  ResumeState state;
  state.url = *url;
  state.remote.etag = *etag;
  state.remote.last_modified = *modified;
  if (!parse_i64(*length, state.remote.length) || state.remote.length < 0) return std::nullopt;
  // Each run after "done" starts with a space, so "done" alone means nothing has been downloaded.
  std::string_view runs = lines[5].substr(4);
  while (!runs.empty()) {
    if (runs.front() != ' ') return std::nullopt;
    runs.remove_prefix(1);
    const auto space = runs.find(' ');
    const std::string_view run = runs.substr(0, space);
    // The rest keeps its leading space for the check at the top of the next pass.
    runs = space == std::string_view::npos ? std::string_view{} : runs.substr(space);
    const auto dash = run.find('-');
    int64_t begin = 0, end = 0;
    // Each run must be non-empty and inside the file: with length 1000, "0-1000" passes while
    // "5-5" and "0-1001" fail.
    if (dash == std::string_view::npos || !parse_i64(run.substr(0, dash), begin) ||
        !parse_i64(run.substr(dash + 1), end) || begin < 0 || end <= begin || end > state.remote.length)
      return std::nullopt;
    state.done.add(begin, end);
  }
  return state;
}

bool may_resume(const ResumeState& saved, const std::string& url, const RemoteVersion& now) {
  // The lengths must agree first; a different length means different content whatever the
  // validators say.
  if (saved.remote.length < 0 || saved.remote.length != now.length) return false;
  const bool saved_has_validator = !saved.remote.etag.empty() || !saved.remote.last_modified.empty();
  // Without validators, only the address ties the saved bytes to the remote file.
  if (!saved_has_validator) return saved.url == url;
  // A validator that disappeared counts as a change: nothing proves sameness.
  if (saved.remote.etag != now.etag && !saved.remote.etag.empty()) return false;
  if (saved.remote.last_modified != now.last_modified && !saved.remote.last_modified.empty()) return false;
  // Here every validator that was saved has matched; one the server sends now but that was never
  // saved is ignored.
  return true;
}

std::string if_range_validator(const RemoteVersion& version) {
  // A weak ETag (prefix W/) cannot be used in If-Range, so Last-Modified is sent instead, even
  // when it is empty.
  if (!version.etag.empty() && !version.etag.starts_with("W/")) return version.etag;
  return version.last_modified;
}

}  // namespace xldl
