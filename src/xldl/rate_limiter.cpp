#include "rate_limiter.h"

#include <algorithm>

namespace xldl {

void RateLimiter::set_limit(int64_t bytes_per_second) {
  std::lock_guard lock(mutex_);
  limit_ = std::max<int64_t>(bytes_per_second, 0);
  next_free_ = Clock::now();
}

RateLimiter::Clock::duration RateLimiter::book(size_t bytes) {
  std::lock_guard lock(mutex_);
  if (limit_ <= 0) return Clock::duration::zero();
  const auto now = Clock::now();
  // Idle time earns at most a quarter second of credit: short bursts only.
  next_free_ = std::max(next_free_, now - std::chrono::milliseconds(250));
  next_free_ += std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(static_cast<double>(bytes) / static_cast<double>(limit_)));
  return std::max(next_free_ - now, Clock::duration::zero());
}

}  // namespace xldl
