/*
 * Maps each step of an HTTP exchange to one WinINet call: a session, a connection to a host, a
 * request on it, sending it, then reading the body and raw headers. Every handle is an HINTERNET
 * carried in the platform's opaque Handle type, and each step takes the handle the step before
 * returned. close releases any of them. A failure shows as a null handle, false, zero bytes or
 * nullopt.
 */
#include "platform/win32/wininet_http_transport.h"

#include <windows.h>
#include <wininet.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {
namespace {

HINTERNET as_internet(platform::HttpTransport::Handle handle) { return reinterpret_cast<HINTERNET>(handle); }
platform::HttpTransport::Handle as_handle(HINTERNET internet) {
  return reinterpret_cast<platform::HttpTransport::Handle>(internet);
}

}  // namespace

platform::HttpTransport::Handle WinInetHttpTransport::open_session(const std::string& agent,
                                                                   platform::HttpAccess access,
                                                                   const std::string& proxy) {
  const std::wstring wide_agent = to_wide(agent);
  if (access == platform::HttpAccess::direct) {
    return as_handle(InternetOpenW(wide_agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  }
  const std::wstring wide_proxy = to_wide(proxy);
  // Proxy access uses the proxy string as given, with an empty bypass list.
  return as_handle(InternetOpenW(wide_agent.c_str(), INTERNET_OPEN_TYPE_PROXY, wide_proxy.c_str(), L"", 0));
}

platform::HttpTransport::Handle WinInetHttpTransport::connect(Handle session, const std::string& host, int port) {
  // The port is narrowed to the 16-bit INTERNET_PORT, and no user name or password is sent.
  return as_handle(InternetConnectW(as_internet(session), to_wide(host).c_str(), static_cast<INTERNET_PORT>(port),
                                    nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
}

platform::HttpTransport::Handle WinInetHttpTransport::open_request(Handle connection, const std::string& verb,
                                                                   const std::string& path, std::uint32_t flags) {
  // The flags pass through unchanged as WinINet request flags; no referrer and no accept-type list
  // are given.
  return as_handle(HttpOpenRequestW(as_internet(connection), to_wide(verb).c_str(), to_wide(path).c_str(), L"HTTP/1.1",
                                    nullptr, nullptr, flags, 0));
}

bool WinInetHttpTransport::send_request(Handle request, const std::string& headers, std::string_view body) {
  const std::wstring wide_headers = to_wide(headers);
  // The header length is counted in wide characters and the body length in bytes. The const_cast
  // is needed only because the API's body parameter is not const.
  return HttpSendRequestW(as_internet(request), wide_headers.c_str(), static_cast<DWORD>(wide_headers.size()),
                          const_cast<char*>(body.data()), static_cast<DWORD>(body.size())) != FALSE;
}

std::size_t WinInetHttpTransport::read_body(Handle request, char* buffer, std::size_t size) {
  DWORD read = 0;
  // Zero means either that the body has ended or that the read failed.
  if (!InternetReadFile(as_internet(request), buffer, static_cast<DWORD>(size), &read)) return 0;
  return read;
}

std::optional<std::string> WinInetHttpTransport::raw_headers(Handle request) {
  DWORD bytes = 0;
  // This first query, with no buffer, only reports the size needed in bytes.
  HttpQueryInfoW(as_internet(request), HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &bytes, nullptr);
  if (bytes == 0) return std::nullopt;
  // The byte count becomes wide characters plus one spare for the terminator; for example, 200
  // bytes give 101 characters.
  std::wstring headers(bytes / sizeof(wchar_t) + 1, L'\0');
  if (!HttpQueryInfoW(as_internet(request), HTTP_QUERY_RAW_HEADERS_CRLF, headers.data(), &bytes, nullptr)) {
    return std::nullopt;
  }
  // On success, bytes holds the length without the terminator, so this resize drops the spare
  // slot.
  headers.resize(bytes / sizeof(wchar_t));
  return to_utf8(headers);
}

void WinInetHttpTransport::close(Handle handle) {
  // A zero handle is skipped, so the result of a failed open can be passed here.
  if (handle != 0) InternetCloseHandle(as_internet(handle));
}

}  // namespace korvane::win32
