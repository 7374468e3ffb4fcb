#pragma once
// The demo catalogue server that tests/wine/scenario-catalog starts, and the
// probe that goes with it.
#include <cstdlib>
#include <string>

#include "platform/win32/icmp_ping.h"

namespace korvane::win32::testing_support {

// Its base address ("http://127.0.0.1:PORT"), or empty when the tests run
// without it (they are then skipped).
inline std::string demo_server_base(const char* variable = "KORVANE_DEMO_SERVER") {
  const char* base = std::getenv(variable);
  return base ? base : "";
}

// The loopback answers an echo in under 1 ms (under Wine every echo but a
// process's first), which the connectivity probe counts as offline. The demo
// server runs on the loopback, so this probe takes any answer as online.
class AnyAnswerProbe : public platform::Ping {
 public:
  int ping_host(const std::string& host, int timeout_ms) override {
    const int ms = icmp_.ping_host(host, timeout_ms);
    return ms == 0 ? 1 : ms;
  }

 private:
  IcmpPing icmp_;
};

}  // namespace korvane::win32::testing_support
