// Tunables of the engine; the defaults suit images of several gigabytes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace xldl {

struct EngineOptions {
  int connections = 8;  // per task, when the server serves ranges
  // A connection that receives nothing for this long is dropped and retried.
  std::chrono::milliseconds stall_timeout{30'000};
  // Retries of one connection without progress; the delay doubles each time.
  int attempts_without_progress = 6;
  std::chrono::milliseconds retry_delay_first{500};
  std::chrono::milliseconds retry_delay_max{15'000};
  // How often the partial file is flushed and its state file rewritten.
  std::chrono::milliseconds state_save_interval{5'000};
  // Bytes a connection gathers before writing them: bounds memory per connection.
  size_t write_buffer = 256 * 1024;
  // No running share is split into pieces smaller than this.
  int64_t min_split = 2 * 1024 * 1024;
};

}  // namespace xldl
