// The engine as a process (xldl-get): killed in the middle and started
// again, and run out of disk space.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fault_server.h"
#include "test_support.h"

namespace xldl::test {
namespace {

constexpr int64_t MiB = 1024 * 1024;

// Starts xldl-get; `max_file_size` > 0 caps the size of any file it writes.
pid_t start_get(const std::string& url, const std::filesystem::path& target, rlim_t max_file_size = 0) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (max_file_size > 0) {
      const rlimit limit{max_file_size, max_file_size};
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, SIG_IGN);  // writes past the cap fail with EFBIG, as on a full disk
    }
    execl(XLDL_GET, XLDL_GET, "-q", "-n", "4", "-i", "100", "-r", "20", url.c_str(), target.c_str(), nullptr);
    _exit(127);
  }
  return pid;
}

int wait_exit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class Process : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new FaultServer(); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static FaultServer* server;
  ScratchFolder scratch;
  const std::filesystem::path folder = scratch.path();
};

FaultServer* Process::server = nullptr;

TEST_F(Process, KilledMidDownloadResumesAndFetchesLittleTwice) {
  const int64_t size = 24 * MiB;
  server->serve("killed", size, R"({"seed": 31, "rate": 2000000})");
  const auto target = folder / "image.gho";
  const pid_t first = start_get(server->file_url("killed"), target);
  ASSERT_TRUE(eventually([&] { return server->bytes_sent("killed") >= size / 2; }));
  kill(first, SIGKILL);
  EXPECT_EQ(wait_exit(first), -SIGKILL);
  ASSERT_TRUE(std::filesystem::exists(state_path(target)));

  server->serve("killed", size, R"({"seed": 31})");
  EXPECT_EQ(wait_exit(start_get(server->file_url("killed"), target)), 0);
  EXPECT_TRUE(holds_served_file(target, 31, size));
  const int64_t twice = server->bytes_sent("killed") - size;
  RecordProperty("bytes_fetched_twice", std::to_string(twice));
  std::printf("fetched twice after the kill: %lld of %lld bytes\n", static_cast<long long>(twice),
              static_cast<long long>(size));
  // At most what arrived since the last state save, plus what sat in buffers.
  EXPECT_LT(twice, size / 4);
}

TEST_F(Process, AFullDiskEndsWithTheWriteErrorAndNoFinishedFile) {
  const struct {
    const char* name;
    const char* settings;
  } cases[] = {
      {"known_length", R"({"seed": 32})"},  // the space is claimed up front
      {"unknown_length", R"({"seed": 32, "ranges": false, "length": false})"},  // a write fails midway
  };
  for (const auto& c : cases) {
    server->serve(c.name, 4 * MiB, c.settings);
    const auto target = folder / c.name;
    EXPECT_EQ(wait_exit(start_get(server->file_url(c.name), target, MiB)), 100 + 2) << c.name;
    EXPECT_FALSE(std::filesystem::exists(target)) << c.name;
  }
}

}  // namespace
}  // namespace xldl::test
