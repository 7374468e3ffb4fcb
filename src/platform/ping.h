#pragma once
// One ICMP echo.
#include <string>

namespace korvane::platform {

class Ping {
 public:
  virtual ~Ping() = default;

  // Sends one echo to `host` (a name or an address) and waits up to
  // `timeout_ms`: the round trip in ms (0 for under 1 ms), or -1 when the name
  // does not resolve, no reply comes in time, or ICMP is not available.
  virtual int ping_host(const std::string& host, int timeout_ms) = 0;
};

}  // namespace korvane::platform
