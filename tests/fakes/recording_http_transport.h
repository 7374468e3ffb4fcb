#pragma once
// An HTTP transport that records every step of each exchange and answers
// from a table of canned responses keyed by path.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/http_transport.h"

namespace korvane::fakes {

class RecordingHttpTransport : public platform::HttpTransport {
 public:
  struct Response {
    std::string body;
    std::optional<std::string> raw_headers = "HTTP/1.1 200 OK\r\n\r\n";
  };
  // What one exchange passed, step by step.
  struct Exchange {
    std::string agent;
    platform::HttpAccess access = platform::HttpAccess::direct;
    std::string proxy;
    std::string host;
    int port = 0;
    std::string verb;
    std::string path;
    std::uint32_t flags = 0;
    bool sent = false;
    std::string headers;
    std::string body;
    int reads = 0;
  };

  Handle open_session(const std::string& agent, platform::HttpAccess access, const std::string& proxy) override;
  Handle connect(Handle session, const std::string& host, int port) override;
  Handle open_request(Handle connection, const std::string& verb, const std::string& path, std::uint32_t flags) override;
  bool send_request(Handle request, const std::string& headers, std::string_view body) override;
  std::size_t read_body(Handle request, char* buffer, std::size_t size) override;
  std::optional<std::string> raw_headers(Handle request) override;
  void close(Handle handle) override;

  // The script: a path without a response answers 404 with an empty body.
  std::map<std::string, Response> responses;
  bool fail_session = false, fail_connect = false, fail_request = false;

  // What happened.
  std::vector<Exchange> exchanges;
  std::vector<std::string> steps;  // "session 1", "connect 2", "request 3", "send 3", "close 3", ...
  std::vector<Handle> open_handles() const;

 private:
  Handle next_ = 1;
  std::set<Handle> open_;
  std::size_t body_offset_ = 0;
};

}  // namespace korvane::fakes
