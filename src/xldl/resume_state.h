// The state file kept beside a partial download: which remote version the
// bytes on disk belong to and which of them are there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "byte_ranges.h"

namespace xldl {

struct RemoteVersion {
  int64_t length = -1;  // -1 while unknown
  std::string etag;
  std::string last_modified;
  bool operator==(const RemoteVersion&) const = default;
};

struct ResumeState {
  std::string url;
  RemoteVersion remote;
  ByteRanges done;  // bytes flushed to the partial file
};

std::string serialize_resume_state(const ResumeState& state);
// nullopt for anything damaged, foreign or inconsistent.
std::optional<ResumeState> parse_resume_state(std::string_view text);

// Whether bytes saved for `saved` may be joined with bytes of `now`, fetched
// from `url`. Never joins two versions: every validator both sides carry must
// match, and without validators only the same address and length will do.
bool may_resume(const ResumeState& saved, const std::string& url, const RemoteVersion& now);

// The validator to send in If-Range: a strong ETag, else Last-Modified.
std::string if_range_validator(const RemoteVersion& version);

}  // namespace xldl
