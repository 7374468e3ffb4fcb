/*
 * A fake HTTP client that logs each session, connect, request, send, read and close call, and
 * serves bodies and headers from a script keyed by path. Handles come from one counter starting at
 * 1, so steps read in call order, and 0 marks a scripted failure. open_session starts a new
 * Exchange, and every later call fills exchanges.back(), so calls must come in session,
 * connection, request order, one exchange at a time.
 */
#include "fakes/recording_http_transport.h"

#include <algorithm>
#include <cstring>

namespace korvane::fakes {

RecordingHttpTransport::Handle RecordingHttpTransport::open_session(const std::string& agent,
                                                                    platform::HttpAccess access,
                                                                    const std::string& proxy) {
  // The exchange is recorded even when the session is scripted to fail.
  exchanges.push_back({.agent = agent, .access = access, .proxy = proxy});
  if (fail_session) return 0;
  const Handle h = next_++;
  open_.insert(h);
  steps.push_back("session " + std::to_string(h));
  return h;
}

RecordingHttpTransport::Handle RecordingHttpTransport::connect(Handle, const std::string& host, int port) {
  // Host and port are stored even when fail_connect makes the call return 0.
  exchanges.back().host = host;
  exchanges.back().port = port;
  if (fail_connect) return 0;
  const Handle h = next_++;
  open_.insert(h);
  steps.push_back("connect " + std::to_string(h));
  return h;
}

RecordingHttpTransport::Handle RecordingHttpTransport::open_request(Handle, const std::string& verb,
                                                                    const std::string& path, std::uint32_t flags) {
  Exchange& e = exchanges.back();
  e.verb = verb;
  e.path = path;
  e.flags = flags;
  if (fail_request) return 0;
  const Handle h = next_++;
  open_.insert(h);
  // Each new request reads its body from the start.
  body_offset_ = 0;
  steps.push_back("request " + std::to_string(h));
  return h;
}

bool RecordingHttpTransport::send_request(Handle request, const std::string& headers, std::string_view body) {
  Exchange& e = exchanges.back();
  e.sent = true;
  e.headers = headers;
  e.body = std::string(body);
  steps.push_back("send " + std::to_string(request));
  return true;
}

std::size_t RecordingHttpTransport::read_body(Handle, char* buffer, std::size_t size) {
  Exchange& e = exchanges.back();
  ++e.reads;
  const auto it = responses.find(e.path);
  if (it == responses.end() || e.verb == "HEAD") return 0;
  const std::string& body = it->second.body;
  // Hands out the scripted body in chunks: a 10-byte body read with size 4 gives 4, 4, 2 and then
  // 0 bytes, and every call, including the last, counts in reads.
  const std::size_t n = std::min(size, body.size() - body_offset_);
  std::memcpy(buffer, body.data() + body_offset_, n);
  body_offset_ += n;
  return n;
}

std::optional<std::string> RecordingHttpTransport::raw_headers(Handle) {
  const auto it = responses.find(exchanges.back().path);
  if (it == responses.end()) return "HTTP/1.1 404 Not Found\r\n\r\n";
  // A scripted path whose raw_headers is nullopt yields nullopt.
  return it->second.raw_headers;
}

void RecordingHttpTransport::close(Handle handle) {
  steps.push_back("close " + std::to_string(handle));
  open_.erase(handle);
}

std::vector<RecordingHttpTransport::Handle> RecordingHttpTransport::open_handles() const {
  // Sorted ascending, and empty once every handle that was opened has been closed.
  return {open_.begin(), open_.end()};
}

}  // namespace korvane::fakes
