// A set of byte offsets kept as sorted, disjoint, non-adjacent [begin, end) runs.
#pragma once

#include <cstdint>
#include <vector>

namespace xldl {

struct ByteRange {
  int64_t begin = 0;
  int64_t end = 0;  // exclusive
  int64_t size() const { return end - begin; }
  bool operator==(const ByteRange&) const = default;
};

class ByteRanges {
 public:
  void add(int64_t begin, int64_t end);
  void clear() { runs_.clear(); }
  int64_t total() const;
  bool covers(int64_t begin, int64_t end) const;
  // The runs of [0, limit) that the set does not hold, in order.
  std::vector<ByteRange> gaps(int64_t limit) const;
  const std::vector<ByteRange>& runs() const { return runs_; }

 private:
  std::vector<ByteRange> runs_;
};

}  // namespace xldl
