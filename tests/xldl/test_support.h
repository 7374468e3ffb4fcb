// Shared by the engine's tests: a scratch folder, fast options and a wait.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "download_task.h"

namespace xldl::test {

// An empty folder for one test, removed afterwards unless the test failed.
// Named after the test and the process: two runs of the suite at once (two
// checkouts, a repeated test) must never share a download's files.
class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    name += "." + std::to_string(getpid());
    path_ = std::filesystem::temp_directory_path() / "xldl-tests" / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Options that let a fault play out in a fraction of a second.
inline EngineOptions fast_options() {
  EngineOptions o;
  o.connections = 4;
  o.stall_timeout = std::chrono::milliseconds(1000);
  o.attempts_without_progress = 5;
  o.retry_delay_first = std::chrono::milliseconds(20);
  o.retry_delay_max = std::chrono::milliseconds(100);
  o.state_save_interval = std::chrono::milliseconds(100);
  o.write_buffer = 64 * 1024;
  o.min_split = 256 * 1024;
  return o;
}

// Waits until `done` holds, for at most 60 s.
template <typename Done>
bool eventually(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace xldl::test
