#pragma once
// One HTTP exchange, step by step, the way WinINet takes it: a session, a
// connection, a request, the send, the body in chunks, the raw headers, and
// every handle closed. The program decides what is passed at each step; the
// transport only carries it out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::platform {

enum class HttpAccess : std::uint32_t { direct = 1, proxy = 3 };  // INTERNET_OPEN_TYPE_*

// Request flags, with WinINet's values.
namespace http_flags {
inline constexpr std::uint32_t reload = 0x80000000;                   // past any cache
inline constexpr std::uint32_t need_file = 0x10;
inline constexpr std::uint32_t no_cookies = 0x80000;                  // no cookie store
inline constexpr std::uint32_t no_auto_redirect = 0x200000;
inline constexpr std::uint32_t secure = 0x800000;                     // TLS
inline constexpr std::uint32_t ignore_redirect_to_https = 0x4000;
}  // namespace http_flags

class HttpTransport {
 public:
  using Handle = std::uintptr_t;  // 0: none

  virtual ~HttpTransport() = default;

  // `proxy` is used only with HttpAccess::proxy; no bypass list.
  virtual Handle open_session(const std::string& agent, HttpAccess access, const std::string& proxy) = 0;
  // Port 0 takes the scheme's default.
  virtual Handle connect(Handle session, const std::string& host, int port) = 0;
  // HTTP/1.1, no referrer, no accept types.
  virtual Handle open_request(Handle connection, const std::string& verb, const std::string& path,
                              std::uint32_t flags) = 0;
  // `headers`: lines joined by CR LF.
  virtual bool send_request(Handle request, const std::string& headers, std::string_view body) = 0;
  // Up to `size` bytes of the body into `buffer`; 0 at its end or on failure.
  virtual std::size_t read_body(Handle request, char* buffer, std::size_t size) = 0;
  // The status line and the headers, each ended by CR LF; nullopt when not available.
  virtual std::optional<std::string> raw_headers(Handle request) = 0;
  // Closing handle 0 does nothing.
  virtual void close(Handle handle) = 0;
};

}  // namespace korvane::platform
