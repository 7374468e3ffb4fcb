/*
 * Sends one ICMP echo and returns the round-trip time in milliseconds. It returns -1 when the name
 * does not resolve, when the ICMP handle cannot be opened, when no reply arrives in time or when
 * the reply reports an error. Names resolve to the first IPv4 address GetAddrInfoW gives.
 */
#include "platform/win32/icmp_ping.h"

// winsock2 before windows.h; then the ICMP helper's declarations.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include <optional>

#include "platform/win32/utf.h"

namespace korvane::win32 {
namespace {

std::optional<IPAddr> resolve_ipv4(const std::string& host) {
  WSADATA wsa;
  // Each resolve opens and closes its own Winsock session.
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return std::nullopt;
  ADDRINFOW hints{};
  hints.ai_family = AF_INET;
  ADDRINFOW* found = nullptr;
  std::optional<IPAddr> address;
  if (GetAddrInfoW(to_wide(host).c_str(), nullptr, &hints, &found) == 0 && found) {
    // Only the first address in the list is used.
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.S_un.S_addr;
    FreeAddrInfoW(found);
  }
  WSACleanup();
  return address;
}

}  // namespace

int IcmpPing::ping_host(const std::string& host, int timeout_ms) {
  const std::optional<IPAddr> address = resolve_ipv4(host);
  if (!address) return -1;
  HANDLE icmp = IcmpCreateFile();
  if (icmp == INVALID_HANDLE_VALUE) return -1;
  // A 32-byte payload; the text is shorter and the remaining bytes are zero.
  char payload[32] = "korvane connectivity probe";
  // Room for one reply, its payload and an ICMP error message.
  char reply[sizeof(ICMP_ECHO_REPLY) + sizeof payload + 8 + 64] = {};
  const DWORD replies = IcmpSendEcho(icmp, *address, payload, sizeof payload, nullptr, reply, sizeof reply,
                                     static_cast<DWORD>(timeout_ms));
  IcmpCloseHandle(icmp);
  const auto* echo = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply);
  // Only the first reply's status and time are read.
  if (replies == 0 || echo->Status != IP_SUCCESS) return -1;
  return static_cast<int>(echo->RoundTripTime);
}

}  // namespace korvane::win32
