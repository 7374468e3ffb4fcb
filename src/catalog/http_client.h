#pragma once
// The program's HTTP client: one call makes a whole exchange (GET, POST or
// HEAD) with a block of default headers, reads the whole body, and collects
// the raw response headers and the cookies the server set.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/http_transport.h"

namespace korvane::catalog {

// The parameters of one call; the call reads them and writes back the ones
// marked "written". Only `url` is required.
struct HttpRequest {
  std::string url;                          // its first five letters decide secure mode
  int method = 0;                           // 0 GET, 1 POST, 2 HEAD; anything else counts as 0
  std::string post_text;                    // body as text when `post_bytes` is empty (POST, HEAD)
  std::optional<std::string> send_cookies;  // given (even empty): own cookie handling; written: merged set
  std::string returned_cookies;             // written: the cookies the response set
  std::string extra_headers;                // CR LF separated; written: the default headers appended
  std::string returned_headers;             // written: the raw response headers
  bool no_redirect = false;                 // true: redirects are not followed
  std::string post_bytes;                   // body as bytes (POST, HEAD); written: `post_text`'s bytes when empty
  std::string proxy;                        // "host:port" as WinINet takes it; empty: direct
  // A body longer than this is abandoned and the call returns empty bytes,
  // as for a failed exchange; 0 sets no limit.
  std::size_t max_body_bytes = 0;
};

// The response body; empty when no request could be made (the outputs then
// keep the caller's values). Statuses are not checked: an error page's body
// is returned like any other.
std::string http_request(platform::HttpTransport& transport, HttpRequest& request);

}  // namespace korvane::catalog
