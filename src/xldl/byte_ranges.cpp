/*
 * Keeps byte runs merged on every add, so the vector stays sorted with no two runs touching;
 * covers and gaps rely on this.
 */
#include "byte_ranges.h"

#include <algorithm>

namespace xldl {

void ByteRanges::add(int64_t begin, int64_t end) {
  if (begin >= end) return;
  // First run that ends at or after `begin` (touching runs merge).
  auto first = std::lower_bound(runs_.begin(), runs_.end(), begin,
                                [](const ByteRange& r, int64_t b) { return r.end < b; });
  auto last = first;
  // Absorbs every run starting at or before the new end: [0,10) and [20,30) plus add(10,20) become
  // [0,30).
  while (last != runs_.end() && last->begin <= end) {
    begin = std::min(begin, last->begin);
    end = std::max(end, last->end);
    ++last;
  }
  first = runs_.erase(first, last);
  runs_.insert(first, ByteRange{begin, end});
}

int64_t ByteRanges::total() const {
  int64_t sum = 0;
  for (const auto& r : runs_) sum += r.size();
  return sum;
}

bool ByteRanges::covers(int64_t begin, int64_t end) const {
  if (begin >= end) return true;
  for (const auto& r : runs_)
    if (r.begin <= begin && end <= r.end) return true;
  return false;
}

std::vector<ByteRange> ByteRanges::gaps(int64_t limit) const {
  std::vector<ByteRange> out;
  int64_t cursor = 0;
  for (const auto& r : runs_) {
    if (r.begin >= limit) break;
    // Runs [5,10) with limit 20 yield [0,5) and [10,20).
    if (r.begin > cursor) out.push_back({cursor, r.begin});
    cursor = std::max(cursor, r.end);
  }
  if (cursor < limit) out.push_back({cursor, limit});
  return out;
}

}  // namespace xldl
