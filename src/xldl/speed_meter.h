// Speed over the last few seconds: steady enough for a time-left estimate,
// quick enough to follow a real change.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>

namespace xldl {

class SpeedMeter {
 public:
  using Clock = std::chrono::steady_clock;
  explicit SpeedMeter(Clock::duration window = std::chrono::seconds(5)) : window_(window) {}

  // `total` is the running count of bytes received.
  void sample(Clock::time_point now, int64_t total);
  int64_t bytes_per_second() const { return rate_; }
  void reset() {
    samples_.clear();
    rate_ = 0;
  }

 private:
  struct Sample {
    Clock::time_point at;
    int64_t total;
  };
  Clock::duration window_;
  std::deque<Sample> samples_;
  int64_t rate_ = 0;
};

}  // namespace xldl
