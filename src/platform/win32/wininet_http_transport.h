/*
 * Declares the WinINet transport whose opaque handles each wrap one HINTERNET: a session, a
 * connection or a request. Callers open them in that order, pass each one to the next step, and
 * release each through close.
 */
#pragma once
#include "platform/http_transport.h"

namespace korvane::win32 {

// The HTTP exchange through WinINet, one call per step.
class WinInetHttpTransport : public platform::HttpTransport {
 public:
  Handle open_session(const std::string& agent, platform::HttpAccess access, const std::string& proxy) override;
  Handle connect(Handle session, const std::string& host, int port) override;
  Handle open_request(Handle connection, const std::string& verb, const std::string& path, std::uint32_t flags) override;
  bool send_request(Handle request, const std::string& headers, std::string_view body) override;
  std::size_t read_body(Handle request, char* buffer, std::size_t size) override;
  std::optional<std::string> raw_headers(Handle request) override;
  void close(Handle handle) override;
};

}  // namespace korvane::win32
