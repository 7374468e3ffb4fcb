// One speed limit shared by every connection of every task.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace xldl {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // 0 or less: no limit.
  void set_limit(int64_t bytes_per_second);
  // Books `bytes` that just arrived; returns how long the caller should wait
  // before reading more so that the total stays within the limit.
  Clock::duration book(size_t bytes);

 private:
  std::mutex mutex_;
  int64_t limit_ = 0;
  Clock::time_point next_free_{};  // when the bytes booked so far are paid for
};

}  // namespace xldl
