// Starts tests/servers/fault_server.py for a test and stops it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace xldl::test {

class FaultServer {
 public:
  FaultServer();   // starts the server and waits for its port
  ~FaultServer();  // closes its input, which ends it, and reaps it

  // Publishes (or replaces) /files/NAME; `json` holds the other settings.
  void serve(const std::string& name, int64_t size, const std::string& json = "{}");
  std::string url(const std::string& path) const;
  std::string file_url(const std::string& name) const { return url("/files/" + name); }
  int64_t bytes_sent(const std::string& name) const;
  int requests(const std::string& name) const;

 private:
  std::string request(const std::string& method, const std::string& path, const std::string& body) const;
  pid_t pid_ = -1;
  int input_ = -1;
  int port_ = 0;
};

// A test suite whose tests share one server, started before the first test
// and stopped after the last.
class WithFaultServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new FaultServer(); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static inline FaultServer* server = nullptr;
};

// Byte `offset` of a served file with `seed` (as the server makes it).
uint8_t served_byte(int seed, int64_t offset);
// Whether `path` holds exactly the served file; says where it differs when not.
::testing::AssertionResult holds_served_file(const std::filesystem::path& path, int seed, int64_t size);

}  // namespace xldl::test
