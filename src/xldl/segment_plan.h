// Who downloads which bytes: the holes of a file handed out to connections,
// the largest first, and the largest running share split in two when a
// connection runs out of work.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "byte_ranges.h"

namespace xldl {

class SegmentPlan {
 public:
  struct Claim {
    int64_t cursor = 0;  // next byte to write
    int64_t end = 0;     // exclusive; shrinks when another connection takes the tail
  };

  // `total` < 0: length unknown; then the plan has one open-ended share.
  void reset(int64_t total, ByteRanges done);
  int64_t total() const { return total_; }
  const ByteRanges& done() const { return done_; }
  bool complete() const { return total_ >= 0 && done_.covers(0, total_); }

  // A claim on the largest free hole, or on the far half of the largest
  // running claim when that half and the rest are each at least `min_split`.
  std::optional<int> claim_next(int64_t min_split);
  // A claim on the free hole that starts at `offset`, if there is one.
  std::optional<int> claim_at(int64_t offset);
  const Claim& claim(int id) const { return claims_.at(id); }
  // Records `size` bytes written at the claim's cursor (never past its end).
  void advance(int id, int64_t size);
  void release(int id) { claims_.erase(id); }

 private:
  ByteRanges busy() const;
  int add_claim(int64_t begin, int64_t end);

  int64_t total_ = 0;
  ByteRanges done_;
  std::map<int, Claim> claims_;
  int next_id_ = 1;
};

}  // namespace xldl
