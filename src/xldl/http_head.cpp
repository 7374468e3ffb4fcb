/*
 * Parses HTTP response heads into ResponseHead by hand. parse_response_head walks the text line by
 * line and takes the status from the first line. It hands Content-Length and Content-Range values
 * to parse_length and parse_content_range, and keeps the raw text of ETag, Last-Modified and
 * Location. Header names compare without case, and whitespace and a trailing CR are trimmed
 * everywhere. A malformed number leaves its field absent instead of failing the whole head.
 */
#include "http_head.h"

#include <cctype>
#include <charconv>

namespace xldl {
namespace {

// A trailing CR is trimmed so that lines split on LF from CR LF text compare cleanly.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<int64_t> parse_length(std::string_view text) {
  text = trim(text);
  // A leading digit is required because from_chars would accept a minus sign, as in "-5".
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing junk fails: "12ab" stops at 'a' and is rejected, and a value beyond int64 gives
  // result_out_of_range.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<ContentRange> parse_content_range(std::string_view text) {
  text = trim(text);
  if (text.size() < 6 || !same_name(text.substr(0, 6), "bytes ")) return std::nullopt;
  text = trim(text.substr(6));
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  ContentRange range;
  const std::string_view span = trim(text.substr(0, slash));
  const std::string_view total = trim(text.substr(slash + 1));
  if (total != "*") {
    range.total = parse_length(total);
    if (!range.total) return std::nullopt;
  }
  if (span != "*") {
    const auto dash = span.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    range.first = parse_length(span.substr(0, dash));
    range.last = parse_length(span.substr(dash + 1));
    // Example: "bytes 100-199/1000" gives first 100, last 199 and total 1000, while "bytes
    // 200-100/1000" is refused.
    if (!range.first || !range.last || *range.last < *range.first) return std::nullopt;
    // last is inclusive, so it must lie below total: 999 is the final byte of a 1000-byte file.
    if (range.total && *range.last >= *range.total) return std::nullopt;
  } else if (!range.total) {
    return std::nullopt;
  }
  return range;
}

std::optional<ResponseHead> parse_response_head(std::string_view text) {
  ResponseHead head;
  bool first = true;
  bool chunked = false;
  while (!text.empty()) {
    const auto eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // The text after the last LF is taken as a final line, so a head without a trailing newline
    // still parses.
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    line = trim(line);
    if (first) {
      first = false;
      // "HTTP/1.1 206 Partial Content" or "HTTP/2 206"
      if (!line.starts_with("HTTP/")) return std::nullopt;
      const auto space = line.find(' ');
      if (space == std::string_view::npos) return std::nullopt;
      // The code is the three characters after the first space: "HTTP/2 206" gives "206". A
      // shorter tail parses to a number under 100, or to nothing, and is refused.
      const std::string_view code = line.substr(space + 1, 3);
      int status = 0;
      const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), status);
      if (ec != std::errc() || end != code.data() + code.size() || status < 100) return std::nullopt;
      head.status = status;
      continue;
    }
    const auto colon = line.find(':');
    // Lines without a colon, blank ones included, are skipped rather than ending the head.
    if (colon == std::string_view::npos) continue;
    const std::string_view name = trim(line.substr(0, colon));
    const std::string_view value = trim(line.substr(colon + 1));
    // A repeated header overwrites the earlier value, and a malformed length leaves the field
    // empty.
    if (same_name(name, "Content-Length")) head.content_length = parse_length(value);
    else if (same_name(name, "Content-Range")) head.content_range = parse_content_range(value);
    else if (same_name(name, "ETag")) head.etag = value;
    else if (same_name(name, "Last-Modified")) head.last_modified = value;
    else if (same_name(name, "Location")) head.location = value;
    else if (same_name(name, "Transfer-Encoding") && !same_name(value, "identity")) chunked = true;
  }
  // Empty input never reached a status line.
  if (first) return std::nullopt;
  // A length beside a transfer coding says nothing about the body.
  if (chunked) head.content_length.reset();
  return head;
}

}  // namespace xldl
