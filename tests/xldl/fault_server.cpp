/*
 * Starts the Python fault server as a child process with its stdin and stdout on pipes, and learns
 * its port from the first line it prints. Test-side calls reach it over HTTP through libcurl:
 * serve posts a file's settings to /_config/NAME, and bytes_sent and requests read counters from
 * /_stats/NAME. The server lives until the destructor closes its stdin. served_byte and
 * holds_served_file rebuild the same byte pattern locally, so a downloaded file can be checked
 * byte by byte.
 */
#include <gtest/gtest.h>

#include "fault_server.h"

#include <curl/curl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

// The parent's environment, passed unchanged to the spawned server.
extern char** environ;

namespace xldl::test {

FaultServer::FaultServer() {
  int to_child[2], from_child[2];
  // O_CLOEXEC keeps the pipe ends out of the child; dup2 onto fds 0 and 1 clears the flag on those
  // copies only, so the child keeps just stdin and stdout.
  if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
  posix_spawn_file_actions_addclose(&actions, to_child[1]);
  posix_spawn_file_actions_addclose(&actions, from_child[0]);
  const char* argv[] = {XLDL_PYTHON, XLDL_FAULT_SERVER, nullptr};
  if (posix_spawn(&pid_, XLDL_PYTHON, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
    throw std::runtime_error("cannot start the fault server");
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  close(from_child[1]);
  // Holding the write end open keeps the server alive; closing it is the stop signal used by the
  // destructor.
  input_ = to_child[1];
  std::string line;
  char c;
  while (read(from_child[0], &c, 1) == 1 && c != '\n') line += c;
  // Only the first line is read, so anything the server prints afterwards goes unread.
  close(from_child[0]);
  // rfind with position 0 is a prefix test, so "PORT 8080" passes and an error text or an empty
  // line from an early exit throws.
  if (line.rfind("PORT ", 0) != 0) throw std::runtime_error("the fault server did not start: " + line);
  port_ = std::stoi(line.substr(5));
}

FaultServer::~FaultServer() {
  close(input_);
  // Polls up to 100 times at 50 ms, about 5 s in total, for a clean exit before forcing it.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::string FaultServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string FaultServer::request(const std::string& method, const std::string& path, const std::string& body) const {
  CURL* curl = curl_easy_init();
  std::string answer;
  const std::string address = url(path);
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  if (method == "POST") curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  // The unary + turns the captureless lambda into the plain function pointer curl expects.
  // Returning size * n tells curl that every byte was taken.
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
  });
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  // Only transport failures throw; the reply body is returned whatever its content.
  if (code != CURLE_OK) throw std::runtime_error("fault server request failed: " + path);
  return answer;
}

void FaultServer::serve(const std::string& name, int64_t size, const std::string& json) {
  std::string body = json;
  // Splices the size in right after the opening brace, so json must begin with '{'. For example,
  // size 100 with {"seed": 31} gives {"size": 100, "seed": 31}, and with {} gives {"size": 100}.
  body.insert(1, "\"size\": " + std::to_string(size) + (json == "{}" ? "" : ", "));
  request("POST", "/_config/" + name, body);
}

namespace {
int64_t stat_value(const std::string& json, const std::string& key) {
  const auto at = json.find("\"" + key + "\": ");
  // The +4 skips the two quotes, colon and space around the key. With {"requests": 3} the match is
  // at 1, and 1 + 8 + 4 = 13 lands on "3". A missing key yields -1.
  return at == std::string::npos ? -1 : std::stoll(json.substr(at + key.size() + 4));
}
}  // namespace

// Each call makes a fresh GET, so the figure is current at the moment of the call.
int64_t FaultServer::bytes_sent(const std::string& name) const {
  return stat_value(request("GET", "/_stats/" + name, ""), "bytes_sent");
}

int FaultServer::requests(const std::string& name) const {
  return static_cast<int>(stat_value(request("GET", "/_stats/" + name, ""), "requests"));
}

uint8_t served_byte(int seed, int64_t offset) {
  // Reducing the offset first makes the pattern repeat every 1048573 bytes and keeps the product
  // inside 32 bits, where it wraps.
  const uint32_t i = static_cast<uint32_t>(offset % 1048573);
  // Only the top 8 bits of the wrapped sum become the byte.
  return static_cast<uint8_t>((i * 2654435761u + static_cast<uint32_t>(seed) * 40503u) >> 24);
}

::testing::AssertionResult holds_served_file(const std::filesystem::path& path, int seed, int64_t size) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << path << " is missing";
  // Reads in 1 MiB chunks.
  std::vector<char> buffer(1 << 20);
  int64_t offset = 0;
  // The last short read sets failbit but still reports its count through gcount, so the tail is
  // checked before the loop ends.
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto n = in.gcount();
    // offset counts across chunks. Any byte at or past size fails at once, so a longer file is
    // caught here.
    for (std::streamsize i = 0; i < n; ++i, ++offset)
      if (offset >= size || static_cast<uint8_t>(buffer[static_cast<size_t>(i)]) != served_byte(seed, offset))
        return ::testing::AssertionFailure() << path << " differs at byte " << offset;
  }
  // Catches a file shorter than size, which the loop cannot see.
  if (offset != size) return ::testing::AssertionFailure() << path << " has " << offset << " bytes, not " << size;
  return ::testing::AssertionSuccess();
}

}  // namespace xldl::test
