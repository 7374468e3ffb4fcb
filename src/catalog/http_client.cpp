/*
 * Performs one whole HTTP exchange over the transport. Opening follows the order session,
 * connection, request, and a failure at any step closes what is already open and returns empty.
 * The defaults are added to the caller's headers and the request is sent. The whole body is read
 * before the raw headers are collected, and then the three handles are closed in reverse order.
 * Last, the cookies are taken from the Set-Cookie lines and, when the caller keeps its own
 * cookies, merged into the caller's set.
 */
#include "catalog/http_client.h"

#include "catalog/cookies.h"
#include "catalog/text_between.h"
#include "catalog/text_ops.h"
#include "catalog/url.h"

namespace korvane::catalog {
namespace {

using platform::HttpTransport;
namespace flags = platform::http_flags;

// The agent sent unless the caller's headers name one.
constexpr const char* kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
// The body is read 1 KiB at a time.
constexpr std::size_t kChunkBytes = 1024;
// Room WinINet is given for the raw headers, terminating zero included.
constexpr std::size_t kHeaderBufferBytes = 5000;

// Any method other than 1 or 2 is sent as a GET.
const char* verb_of(int method) {
  switch (method) {
    case 1: return "POST";
    case 2: return "HEAD";
    default: return "GET";
  }
}

// Uses the text between "User-Agent:" and the next CR LF; when that text is empty, header_value of
// the whole header block is used instead.
std::string user_agent(const std::string& extra_headers) {
  if (!contains(extra_headers, "User-Agent:", true)) return kDefaultAgent;
  const std::string agent = trim_spaces(text_between(extra_headers, "User-Agent:", "\r\n"));
  return agent.empty() ? header_value(extra_headers) : agent;
}

// Every request asks for a fresh load and a file. A caller that keeps its own cookies turns off
// the transport's cookie handling. Plain requests also ignore a redirect to https.
std::uint32_t request_flags(const HttpRequest& request, bool secure) {
  std::uint32_t f = flags::reload + flags::need_file;
  if (request.send_cookies) f += flags::no_cookies;
  if (request.no_redirect) f += flags::no_auto_redirect;
  f += secure ? flags::secure : flags::ignore_redirect_to_https;
  return f;
}

// The whole body, or nullopt once it outgrows `limit` (0: no limit).
std::optional<std::string> read_whole_body(HttpTransport& transport, HttpTransport::Handle request, std::size_t limit) {
  // A read of 0 bytes ends the body, so a failed read ends it too.
  std::string body;
  char buffer[kChunkBytes] = {};
  for (;;) {
    const std::size_t n = transport.read_body(request, buffer, sizeof buffer);
    if (n == 0) return body;
    body.append(buffer, n);
    // Example: with a limit of 1500, the second 1 KiB chunk makes the body 2048 bytes long, and
    // the whole body is abandoned.
    if (limit != 0 && body.size() > limit) return std::nullopt;
  }
}

std::string response_headers(HttpTransport& transport, HttpTransport::Handle request) {
  const std::optional<std::string> raw = transport.raw_headers(request);
  // Headers that do not fit the buffer leave it as it was: all spaces.
  if (!raw || raw->size() + 1 > kHeaderBufferBytes) return std::string(kHeaderBufferBytes, ' ');
  // The case-insensitive replacement rewrites any spelling of "Set-Cookie" into this one, so that
  // the exact test in cookies_from_headers finds every such line.
  return replace_text(*raw, "Set-Cookie", "Set-Cookie", true);
}

// The defaults missing from `extra_headers`, then the caller's cookies.
void append_default_headers(std::string& extra_headers, const std::string& url, const std::string& send_cookies) {
  // The presence tests are exact and match anywhere, so a longer header name
  // ending in one of these counts as present.
  if (extra_headers.empty()) extra_headers = "Accept: */*";
  else if (!contains(extra_headers, "Accept:")) extra_headers += "\r\nAccept: */*";
  // The Referer defaults to the request's own URL.
  if (!contains(extra_headers, "Referer:")) extra_headers += "\r\nReferer: " + url;
  if (!contains(extra_headers, "Accept-Language:")) extra_headers += "\r\nAccept-Language: zh-cn";
  if (!contains(extra_headers, "Content-Type:")) extra_headers += "\r\nContent-Type: application/x-www-form-urlencoded";
  // An empty cookie set adds no Cookie line.
  if (!send_cookies.empty()) extra_headers += "\r\nCookie: " + send_cookies;
}

// The "name=value" pairs of every Set-Cookie line, joined by "; ".
std::string cookies_from_headers(const std::string& raw_headers) {
  std::string cookies;
  for (const std::string& line : split_text(raw_headers, "\r\n")) {
    // The test is exact and matches anywhere in the line.
    if (!contains(line, "Set-Cookie")) continue;
    // "Set-Cookie: sid=abc; Path=/" gives "sid=abc"; a line without ";" keeps everything after
    // "Set-Cookie:".
    const std::string cookie = contains(line, ";") ? trim_spaces(text_between(line, "Set-Cookie:", ";"))
                                                   : trim_spaces(replace_text(line, "Set-Cookie:", "", true));
    cookies += cookie + "; ";
  }
  // Drops the "; " left after the last cookie.
  return std::string(cut_right(cookies, 2));
}

}  // namespace

std::string http_request(HttpTransport& transport, HttpRequest& request) {
  // Clamps the method, so that -1 or 3 is sent as a GET with no body.
  const int method = (request.method < 0 || request.method > 2) ? 0 : request.method;
  // Decides whether the request is secure.
  const bool secure = is_secure_url(request.url);

  const HttpTransport::Handle session =
      request.proxy.empty()
          ? transport.open_session(user_agent(request.extra_headers), platform::HttpAccess::direct, "")
          : transport.open_session(user_agent(request.extra_headers), platform::HttpAccess::proxy,
                                   secure ? request.proxy : "http=" + request.proxy);
  if (session == 0) return {};

  const HttpTransport::Handle connection = transport.connect(session, url_host(request.url), url_port(request.url));
  if (connection == 0) {
    transport.close(session);
    return {};
  }

  const HttpTransport::Handle handle =
      transport.open_request(connection, verb_of(method), url_path(request.url), request_flags(request, secure));
  if (handle == 0) {
    transport.close(connection);
    transport.close(session);
    return {};
  }

  // The headers are completed only after every handle is open, so an early failure leaves the
  // caller's headers as they were.
  append_default_headers(request.extra_headers, request.url, request.send_cookies.value_or(""));
  if (method == 0) {
    transport.send_request(handle, request.extra_headers, {});
  } else {
    // The body falls back to `post_text` for HEAD as well as for POST.
    if (request.post_bytes.empty()) request.post_bytes = request.post_text;
    transport.send_request(handle, request.extra_headers, request.post_bytes);
  }
  // A failed send shows as an empty body.

  const std::optional<std::string> body = read_whole_body(transport, handle, request.max_body_bytes);
  // The headers are read after the body, from the same request handle.
  request.returned_headers = response_headers(transport, handle);

  // Handles are closed request first, then connection, then session.
  transport.close(handle);
  transport.close(connection);
  transport.close(session);

  // When the headers did not fit the buffer, the spaces hold no Set-Cookie line, so no cookies are
  // found.
  request.returned_cookies = cookies_from_headers(request.returned_headers);
  if (request.send_cookies) {
    // Writes the merged set into `send_cookies` and leaves `returned_cookies` without spaces.
    merge_cookies(*request.send_cookies, request.returned_cookies);
  }
  // A body over its limit comes back empty, just as a failed exchange does.
  return body.value_or(std::string());
}

}  // namespace korvane::catalog
