#pragma once
// GetTickCount64 from GetTickCount's 32-bit count, for Windows XP, which has
// only the latter.
#include <atomic>
#include <cstdint>

namespace korvane::winxp {

// The millisecond count `read_ticks()` extended to 64 bits. `last` holds the
// last extended count handed out and may be shared by threads: each reading
// is taken after `last`, so a reading below its low half means the 32-bit
// count wrapped (every 49.7 days). A wrap between two calls more than one
// wrap apart is not seen; the count then stays behind but never goes back.
template <typename ReadTicks>
std::uint64_t extend_tick_count(std::atomic<std::uint64_t>& last, ReadTicks read_ticks) {
  std::uint64_t seen = last.load();
  for (;;) {
    const std::uint32_t now = read_ticks();
    std::uint64_t high = seen & ~std::uint64_t{0xFFFFFFFF};
    if (now < static_cast<std::uint32_t>(seen)) high += std::uint64_t{1} << 32;
    const std::uint64_t extended = high | now;
    if (last.compare_exchange_weak(seen, extended)) return extended;
  }
}

}  // namespace korvane::winxp
