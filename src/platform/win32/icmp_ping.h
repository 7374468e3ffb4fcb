#pragma once
#include "platform/ping.h"

namespace korvane::win32 {

// One ICMP echo through IcmpSendEcho, to an IPv4 address or a name.
class IcmpPing : public platform::Ping {
 public:
  int ping_host(const std::string& host, int timeout_ms) override;
};

}  // namespace korvane::win32
