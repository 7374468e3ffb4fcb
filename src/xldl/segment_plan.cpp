/*
 * Tracks a download as finished ranges plus live claims keyed by id. busy() merges the two, so
 * claim_next and claim_at only hand out bytes that nobody has or is fetching. advance moves a
 * claim's cursor and records the bytes it passes as done.
 */
#include "segment_plan.h"

#include <limits>

namespace xldl {

void SegmentPlan::reset(int64_t total, ByteRanges done) {
  total_ = total;
  done_ = std::move(done);
  claims_.clear();
}

ByteRanges SegmentPlan::busy() const {
  ByteRanges busy = done_;
  // Only the unwritten part of a claim, from cursor to end, is busy; its written part is already
  // in done_.
  for (const auto& [id, c] : claims_) busy.add(c.cursor, c.end);
  return busy;
}

int SegmentPlan::add_claim(int64_t begin, int64_t end) {
  const int id = next_id_++;
  claims_[id] = Claim{begin, end};
  return id;
}

std::optional<int> SegmentPlan::claim_next(int64_t min_split) {
  const int64_t limit = total_ >= 0 ? total_ : std::numeric_limits<int64_t>::max();
  if (total_ < 0) {
    // With an unknown length, a single open-ended claim from byte 0 is made once, and never after
    // any byte is done.
    if (!claims_.empty() || done_.total() > 0) return std::nullopt;
    return add_claim(0, limit);
  }
  ByteRange best{};
  for (const auto& gap : busy().gaps(limit))
    if (gap.size() > best.size()) best = gap;
  if (best.size() > 0) return add_claim(best.begin, best.end);

  Claim* victim = nullptr;
  for (auto& [id, c] : claims_)
    if (!victim || c.end - c.cursor > victim->end - victim->cursor) victim = &c;
  // Example with min_split 2 MiB: a claim with 5 MiB left is split at 2.5 MiB, while one with 3
  // MiB left is not, since its halves would be 1.5 MiB.
  if (!victim || victim->end - victim->cursor < 2 * min_split) return std::nullopt;
  const int64_t middle = victim->cursor + (victim->end - victim->cursor) / 2;
  const int64_t end = victim->end;
  // The victim's end shrinks first, so the two claims never overlap.
  victim->end = middle;
  return add_claim(middle, end);
}

std::optional<int> SegmentPlan::claim_at(int64_t offset) {
  const int64_t limit = total_ >= 0 ? total_ : std::numeric_limits<int64_t>::max();
  for (const auto& gap : busy().gaps(limit))
    if (gap.begin == offset) return add_claim(gap.begin, gap.end);
  return std::nullopt;
}

void SegmentPlan::advance(int id, int64_t size) {
  Claim& c = claims_.at(id);
  // Bytes beyond the claim's end, which may have shrunk after a split, are not recorded.
  if (size > c.end - c.cursor) size = c.end - c.cursor;
  if (size <= 0) return;
  done_.add(c.cursor, c.cursor + size);
  c.cursor += size;
}

}  // namespace xldl
