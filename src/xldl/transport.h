// What the engine needs from an HTTP stack: one GET at a time per client, its
// head and body handed to a sink, and a way to interrupt it from another thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "http_head.h"

namespace xldl {

struct HttpRequest {
  std::string url;                     // http or https, already normalized
  std::optional<int64_t> range_first;  // sends "Range: bytes=first-[last]"
  std::optional<int64_t> range_last;
  std::string if_range;                // validator for If-Range, or empty
  std::string referrer;
  std::string cookies;
};

class ResponseSink {
 public:
  virtual ~ResponseSink() = default;
  // The final head, after redirects. false stops the transfer.
  virtual bool on_head(const ResponseHead& head) = 0;
  // false stops the transfer.
  virtual bool on_body(const uint8_t* data, size_t size) = 0;
};

enum class TransferOutcome {
  completed,      // the server ended the body; the sink decides if it was whole
  stopped,        // the sink returned false
  interrupted,    // interrupt() was called
  network_error,  // resolve, connect, TLS, reset, timeout, early close
  bad_redirect,   // a redirect to a scheme other than http/https, or too many
};

struct TransferResult {
  TransferOutcome outcome = TransferOutcome::network_error;
  std::string detail;  // the stack's own words, for diagnostics
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual TransferResult get(const HttpRequest& request, ResponseSink& sink) = 0;
  // Thread-safe; makes a running get() return soon with `interrupted`. An
  // interrupt that comes before get() starts applies to that get().
  virtual void interrupt() = 0;
  // Clears an interrupt, for the next get().
  virtual void reset_interrupt() = 0;
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // One client per connection; it keeps its connection alive between gets.
  virtual std::unique_ptr<HttpClient> make_client() = 0;
};

std::unique_ptr<HttpTransport> make_native_transport();

}  // namespace xldl
