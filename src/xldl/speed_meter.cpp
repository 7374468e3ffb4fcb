/*
 * Keeps timestamped byte totals and derives the rate from the oldest kept sample to the newest.
 */
#include "speed_meter.h"

namespace xldl {

void SpeedMeter::sample(Clock::time_point now, int64_t total) {
  samples_.push_back({now, total});
  while (samples_.size() > 2 && now - samples_[1].at >= window_) samples_.pop_front();
  const Sample& oldest = samples_.front();
  const double seconds = std::chrono::duration<double>(now - oldest.at).count();
  // Under half a second of span, the previous rate is kept rather than one computed from a tiny
  // interval.
  rate_ = seconds >= 0.5 ? static_cast<int64_t>(static_cast<double>(total - oldest.total) / seconds) : rate_;
}

}  // namespace xldl
