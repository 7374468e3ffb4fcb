// The parts of an HTTP response head the engine acts on, parsed from text:
// lengths are read as 64-bit numbers (images exceed 4 GiB).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xldl {

struct ContentRange {
  std::optional<int64_t> first, last;  // absent for "bytes */total"
  std::optional<int64_t> total;        // absent for "bytes a-b/*"
};

struct ResponseHead {
  int status = 0;
  std::optional<int64_t> content_length;
  std::optional<ContentRange> content_range;
  std::string etag;
  std::string last_modified;
  std::string location;  // where a redirect points
};

std::optional<int64_t> parse_length(std::string_view text);
std::optional<ContentRange> parse_content_range(std::string_view text);

// Parses one response head: a status line and header lines, separated by
// CR LF or LF. Returns nullopt without a readable status line.
std::optional<ResponseHead> parse_response_head(std::string_view text);

}  // namespace xldl
