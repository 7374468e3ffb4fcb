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

// A running xldl-get; killed and reaped at the latest when the test ends.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The exit status, or minus the signal that ended it.
  int wait_exit() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  void kill_now() { kill(pid_, SIGKILL); }

 private:
  pid_t pid_;
};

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

class Process : public WithFaultServer {
 protected:
  ScratchFolder scratch;
  const std::filesystem::path folder = scratch.path();
};

TEST_F(Process, KilledMidDownloadResumesAndFetchesLittleTwice) {
  const int64_t size = 24 * MiB;
  // Killed while the bytes flow; held back at 3/4 in case the test runs late.
  server->serve("killed", size, R"({"seed": 31, "rate": 2000000, "hold": 18874368})");
  const auto target = folder / "image.gho";
  Child first(start_get(server->file_url("killed"), target));
  ASSERT_TRUE(eventually([&] { return server->bytes_sent("killed") >= size / 2; }));
  first.kill_now();
  EXPECT_EQ(first.wait_exit(), -SIGKILL);
  ASSERT_TRUE(std::filesystem::exists(state_path(target)));

  server->serve("killed", size, R"({"seed": 31})");
  EXPECT_EQ(Child(start_get(server->file_url("killed"), target)).wait_exit(), 0);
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
    EXPECT_EQ(Child(start_get(server->file_url(c.name), target, MiB)).wait_exit(), 100 + 2) << c.name;
    EXPECT_FALSE(std::filesystem::exists(target)) << c.name;
  }
}

}  // namespace
}  // namespace xldl::test
