// GetTickCount64 on Windows XP: the 32-bit count extended across its wrap.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "winxp/tick_count.h"

namespace korvane::winxp {
namespace {

constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;

TEST(ExtendTickCount, CountsOnAcrossEachWrap) {
  const struct {
    const char* what;
    std::uint64_t last;
    std::uint32_t now;
    std::uint64_t extended;
  } cases[] = {
      {"first call", 0, 5000, 5000},
      {"same millisecond", 5000, 5000, 5000},
      {"before the wrap", 0xFFFFFF00, 0xFFFFFFFF, 0xFFFFFFFF},
      {"across the wrap", 0xFFFFFF00, 0x10, kWrap + 0x10},
      {"after the second wrap", 3 * kWrap - 1, 7, 3 * kWrap + 7},
      {"after the wrap, no new wrap", kWrap + 0x10, 0x20, kWrap + 0x20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::atomic<std::uint64_t> last{c.last};
    EXPECT_EQ(extend_tick_count(last, [&] { return c.now; }), c.extended);
    EXPECT_EQ(last.load(), c.extended);
  }
}

// Threads share one count running past the wrap: none sees it go back (a
// wrap counted twice would make later counts fall), and it ends on the last
// reading.
TEST(ExtendTickCount, ThreadsSharingTheCountSeeItRiseSteadily) {
  std::atomic<std::uint64_t> last{0xFFFFF000};
  std::atomic<std::uint32_t> clock{0xFFFFF000};
  std::vector<std::thread> threads;
  std::atomic<bool> steady{true};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      std::uint64_t previous = 0;
      for (int i = 0; i < 20000; ++i) {
        const std::uint64_t now = extend_tick_count(last, [&] { return clock.fetch_add(1) + 1; });
        if (now < previous) steady = false;
        previous = now;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_TRUE(steady);
  EXPECT_EQ(last.load(), kWrap + clock.load()) << "the last reading, past one wrap";
}

}  // namespace
}  // namespace korvane::winxp
