// The HTTP transport over libcurl, for the native build.
#include <curl/curl.h>

#include <atomic>
#include <string>
#include <mutex>

#include "transport.h"

namespace xldl {
namespace {

// One easy handle per client, reused by each get; get blocks on one transfer at a time on the
// calling thread, while interrupt may come from another thread through an atomic flag.
class CurlClient final : public HttpClient {
 public:
  CurlClient() : curl_(curl_easy_init()) {}
  ~CurlClient() override {
    if (curl_) curl_easy_cleanup(curl_);
  }

  TransferResult get(const HttpRequest& request, ResponseSink& sink) override {
    if (!curl_) return {TransferOutcome::network_error, "curl_easy_init failed"};
    Call call{this, &sink};
    curl_easy_reset(curl_);  // keeps the live connection
    curl_easy_setopt(curl_, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl_, CURLOPT_MAXREDIRS, 10L);
    // Both the first URL and every redirect are held to http and https; curl refuses others, which
    // get reports as bad_redirect.
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Curl then uses no signals for timeouts, needed when transfers run on threads other than the
    // main one.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, 60L);
    curl_easy_setopt(curl_, CURLOPT_BUFFERSIZE, 128L * 1024);
    curl_easy_setopt(curl_, CURLOPT_USERAGENT, "xldl/1.0");
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &CurlClient::on_header);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, &call);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlClient::on_write);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &call);
    // The progress callback runs only with progress on; it is what lets an interrupt stop a
    // stalled transfer that delivers no body.
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &CurlClient::on_progress);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, &call);
    if (!request.referrer.empty()) curl_easy_setopt(curl_, CURLOPT_REFERER, request.referrer.c_str());
    if (!request.cookies.empty()) curl_easy_setopt(curl_, CURLOPT_COOKIE, request.cookies.c_str());

    curl_slist* headers = nullptr;
    if (request.range_first) {
      // range_first 100 and range_last 199 give "bytes=100-199"; without a last byte, "bytes=100-"
      // asks for everything to the end.
      std::string range = "Range: bytes=" + std::to_string(*request.range_first) + "-";
      if (request.range_last) range += std::to_string(*request.range_last);
      headers = curl_slist_append(headers, range.c_str());
      // If-Range is sent only together with a Range.
      if (!request.if_range.empty()) headers = curl_slist_append(headers, ("If-Range: " + request.if_range).c_str());
    }
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
    char error[CURL_ERROR_SIZE] = "";
    // The buffer must outlive curl_easy_perform, which fills it on failure; when it stays empty,
    // curl_easy_strerror gives the text.
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error);

    const CURLcode code = curl_easy_perform(curl_);
    // The list is freed only after the transfer, as curl reads it throughout.
    curl_slist_free_all(headers);

    if (code == CURLE_OK) {
      // A body without a head (no bytes at all) still has a head to report.
      if (!call.head_delivered && !deliver_head(call)) return {TransferOutcome::stopped, {}};
      return {TransferOutcome::completed, {}};
    }
    // An interrupt outranks a sink stop, since both abort the transfer through the same write
    // error.
    if (interrupted_) return {TransferOutcome::interrupted, {}};
    if (call.sink_stopped) return {TransferOutcome::stopped, {}};
    if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_TOO_MANY_REDIRECTS)
      return {TransferOutcome::bad_redirect, error[0] ? error : curl_easy_strerror(code)};
    return {TransferOutcome::network_error, error[0] ? error : curl_easy_strerror(code)};
  }

  void interrupt() override { interrupted_ = true; }
  void reset_interrupt() override { interrupted_ = false; }

 private:
  struct Call {
    CurlClient* self;
    ResponseSink* sink;
    std::string head;  // the current response's head lines
    bool head_delivered = false;
    bool sink_stopped = false;
  };

  // A head that does not parse counts as a stop by the sink, so the transfer is aborted either
  // way.
  static bool deliver_head(Call& call, const std::optional<ResponseHead>& head) {
    call.head_delivered = true;
    if (!head || !call.sink->on_head(*head)) {
      call.sink_stopped = true;
      return false;
    }
    return true;
  }
  static bool deliver_head(Call& call) { return deliver_head(call, parse_response_head(call.head)); }

  static size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto& call = *static_cast<Call*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) call.head.clear();  // a new response: after a redirect or a 100
    call.head.append(line);
    if (line == "\r\n" || line == "\n") {
      const auto head = parse_response_head(call.head);
      // Heads curl will replace, a redirect it follows or a 1xx, are not delivered; the final head
      // is, once.
      const bool will_follow = head && head->status >= 300 && head->status < 400 && !head->location.empty();
      const bool informational = head && head->status < 200;
      // Returning fewer bytes than given makes curl abort the transfer.
      if (!will_follow && !informational && !call.head_delivered && !deliver_head(call, head)) return 0;
    }
    return size * count;
  }

  static size_t on_write(char* data, size_t size, size_t count, void* user) {
    auto& call = *static_cast<Call*>(user);
    // Checked per chunk as well, so an interrupt stops delivery before the progress callback runs.
    if (call.self->interrupted_) return CURL_WRITEFUNC_ERROR;
    if (!call.head_delivered && !deliver_head(call)) return CURL_WRITEFUNC_ERROR;
    if (!call.sink->on_body(reinterpret_cast<const uint8_t*>(data), size * count)) {
      call.sink_stopped = true;
      return CURL_WRITEFUNC_ERROR;
    }
    return size * count;
  }

  static int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Call*>(user)->self->interrupted_ ? 1 : 0;
  }

  CURL* curl_;
  std::atomic<bool> interrupted_{false};
};

class CurlTransport final : public HttpTransport {
 public:
  // Global init runs once per transport, before any of its clients creates a handle.
  CurlTransport() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  std::unique_ptr<HttpClient> make_client() override { return std::make_unique<CurlClient>(); }
};

}  // namespace

std::unique_ptr<HttpTransport> make_native_transport() { return std::make_unique<CurlTransport>(); }

}  // namespace xldl
