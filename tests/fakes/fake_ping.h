#pragma once
// An ICMP echo that answers from the script and records the hosts asked.
#include <string>
#include <vector>

#include "platform/ping.h"

namespace korvane::fakes {

class FakePing : public platform::Ping {
 public:
  int ping_host(const std::string& host, int timeout_ms) override {
    asked.push_back({host, timeout_ms});
    return reply_ms;
  }

  int reply_ms = 12;  // what every echo answers; 0 under 1 ms, -1 no reply
  struct Echo {
    std::string host;
    int timeout_ms;
  };
  std::vector<Echo> asked;
};

}  // namespace korvane::fakes
