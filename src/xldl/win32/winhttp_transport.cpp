// The HTTP transport over WinHTTP, for the Windows build. Lengths are read
// from the header text (the number queries are 32-bit), and the engine counts
// the body itself, so a connection that closes early is never taken for a
// complete file.
#include <windows.h>
#include <winhttp.h>

#include <mutex>
#include <string>
#include <vector>

#include "text.h"
#include "transport.h"

#ifndef WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY
// Supplies the access type for headers that do not declare it. make_native_transport falls back to
// the default proxy mode when the session cannot be opened with it.
#define WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY 4
#endif

namespace xldl {
namespace {

// Input that is not valid UTF-8 becomes an empty wide string rather than an error.
std::wstring widen(const std::string& utf8) {
  const auto units = to_utf16(utf8).value_or(u"");
  return std::wstring(units.begin(), units.end());
}

// Must run right after the failing WinHTTP call, before anything else can change the thread's last
// error.
std::string error_text(const char* step) { return std::string(step) + " failed: error " + std::to_string(GetLastError()); }

class WinHttpClient final : public HttpClient {
 public:
  explicit WinHttpClient(HINTERNET session) : session_(session) {}
  ~WinHttpClient() override {
    close_request();
    if (connection_) WinHttpCloseHandle(connection_);
  }

  TransferResult get(const HttpRequest& request, ResponseSink& sink) override {
    const std::wstring url = widen(request.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // Non-zero lengths with no buffers ask WinHttpCrackUrl to point into url instead of copying.
    // The parts are therefore only valid while url lives, and the path and query are joined again
    // below.
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) return {TransferOutcome::network_error, error_text("WinHttpCrackUrl")};
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    // A client keeps its connection handle while the host and port stay the same. Any change
    // closes it and connects again.
    if (!connection_ || host != host_ || parts.nPort != port_) {
      if (connection_) WinHttpCloseHandle(connection_);
      connection_ = WinHttpConnect(session_, host.c_str(), parts.nPort, 0);
      host_ = host;
      port_ = parts.nPort;
      if (!connection_) return {TransferOutcome::network_error, error_text("WinHttpConnect")};
    }
    HINTERNET handle = WinHttpOpenRequest(connection_, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                          WINHTTP_DEFAULT_ACCEPT_TYPES,
                                          parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    if (!handle) return {TransferOutcome::network_error, error_text("WinHttpOpenRequest")};
    {
      // The flag is checked and the handle published under one lock. An interrupt that came
      // earlier ends this get, and one that comes later finds the handle to close.
      std::lock_guard lock(mutex_);
      if (interrupted_) {
        WinHttpCloseHandle(handle);
        return {TransferOutcome::interrupted, {}};
      }
      request_ = handle;
    }

    std::string headers;
    if (request.range_first) {
      headers += "Range: bytes=" + std::to_string(*request.range_first) + "-";
      if (request.range_last) headers += std::to_string(*request.range_last);
      headers += "\r\n";
      if (!request.if_range.empty()) headers += "If-Range: " + request.if_range + "\r\n";
    }
    if (!request.referrer.empty()) headers += "Referer: " + request.referrer + "\r\n";
    if (!request.cookies.empty()) headers += "Cookie: " + request.cookies + "\r\n";
    const std::wstring wide_headers = widen(headers);

    TransferResult result = exchange(handle, wide_headers, sink);
    close_request();
    // interrupt() closes the handle, which makes the pending WinHTTP call fail. A failure seen
    // while the flag is set is therefore reported as interrupted, not as a network error.
    if (result.outcome != TransferOutcome::completed && result.outcome != TransferOutcome::stopped) {
      std::lock_guard lock(mutex_);
      if (interrupted_) result = {TransferOutcome::interrupted, {}};
    }
    return result;
  }

  void interrupt() override {
    // Closing the request handle ends a blocking call on it.
    std::lock_guard lock(mutex_);
    interrupted_ = true;
    if (request_) {
      WinHttpCloseHandle(request_);
      request_ = nullptr;
    }
  }

  void reset_interrupt() override {
    std::lock_guard lock(mutex_);
    interrupted_ = false;
  }

 private:
  TransferResult exchange(HINTERNET handle, const std::wstring& headers, ResponseSink& sink) {
    if (!WinHttpSendRequest(handle, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                            static_cast<DWORD>(headers.size()), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(handle, nullptr)) {
      if (GetLastError() == ERROR_WINHTTP_REDIRECT_FAILED) return {TransferOutcome::bad_redirect, "redirect refused"};
      return {TransferOutcome::network_error, error_text("sending the request")};
    }
    DWORD size = 0;
    // The first query has no buffer and only yields the needed size in bytes. The second fills a
    // buffer one unit longer, and the result is trimmed to the size that query reports.
    WinHttpQueryHeaders(handle, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                        WINHTTP_NO_HEADER_INDEX);
    std::wstring raw(size / sizeof(wchar_t) + 1, L'\0');
    if (!WinHttpQueryHeaders(handle, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, raw.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
      return {TransferOutcome::network_error, error_text("reading the headers")};
    raw.resize(size / sizeof(wchar_t));
    // The raw head is converted to UTF-8 for the parser. If the conversion fails, the parser
    // receives an empty text.
    const auto head = parse_response_head(to_utf8(std::u16string(raw.begin(), raw.end())).value_or(""));
    if (!head) return {TransferOutcome::network_error, "unreadable response head"};
    if (!sink.on_head(*head)) return {TransferOutcome::stopped, {}};

    std::vector<uint8_t> buffer(128 * 1024);
    for (;;) {
      DWORD read = 0;
      if (!WinHttpReadData(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &read))
        return {TransferOutcome::network_error, error_text("WinHttpReadData")};
      // A read of zero bytes marks the end of the body. Whether the body was whole is left to the
      // sink.
      if (read == 0) return {TransferOutcome::completed, {}};
      if (!sink.on_body(buffer.data(), read)) return {TransferOutcome::stopped, {}};
      // Checked after every piece, so an interrupt ends the loop even when a read had already
      // returned before the handle was closed.
      std::lock_guard lock(mutex_);
      if (interrupted_) return {TransferOutcome::interrupted, {}};
    }
  }

  // Runs after each exchange and in the destructor. It does nothing when interrupt() has already
  // closed and cleared the handle.
  void close_request() {
    std::lock_guard lock(mutex_);
    if (request_) {
      WinHttpCloseHandle(request_);
      request_ = nullptr;
    }
  }

  // Borrowed from the transport, whose destructor closes it, so a client must not outlive its
  // transport.
  HINTERNET session_;
  HINTERNET connection_ = nullptr;
  std::wstring host_;
  INTERNET_PORT port_ = 0;
  // Guards request_ and interrupted_, the only members that interrupt() and reset_interrupt()
  // touch from another thread.
  std::mutex mutex_;
  HINTERNET request_ = nullptr;
  bool interrupted_ = false;
};

class WinHttpTransport final : public HttpTransport {
 public:
  explicit WinHttpTransport(HINTERNET session) : session_(session) {}
  ~WinHttpTransport() override { WinHttpCloseHandle(session_); }
  std::unique_ptr<HttpClient> make_client() override { return std::make_unique<WinHttpClient>(session_); }

 private:
  HINTERNET session_;
};

}  // namespace

std::unique_ptr<HttpTransport> make_native_transport() {
  // The system's proxy settings where Windows offers them (8.1 and later),
  // else WinHTTP's own configuration.
  HINTERNET session = WinHttpOpen(L"xldl/1.0", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0);
  // If the session cannot be opened in automatic proxy mode, it is opened again with WinHTTP's
  // default proxy configuration.
  if (!session)
    session = WinHttpOpen(L"xldl/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                          WINHTTP_NO_PROXY_BYPASS, 0);
  if (!session) return nullptr;
  // Windows 7 offers TLS 1.2 only when asked.
  DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1 |
                    WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
  // Asks for TLS 1.0, 1.1 and 1.2 on every connection made through this session.
  WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
  // Stalls are the engine's to detect; these only bound a dead peer (and,
  // under Wine, how long a closed handle may keep a read waiting).
  WinHttpSetTimeouts(session, 0, 60'000, 30'000, 30'000);
  // The timeouts set above are: no limit on name resolution, 60 s to connect, and 30 s each to
  // send and to receive.
  return std::make_unique<WinHttpTransport>(session);
}

}  // namespace xldl
