// The engine behind the C entry points: a table of tasks, one transport and
// one speed limit for all of them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "download_task.h"

namespace xldl {

class Engine {
 public:
  Engine(const EngineOptions& options, std::unique_ptr<HttpTransport> transport);
  ~Engine();  // stops every task and waits for its threads

  // The new task's id (never 0, never reused while the process runs).
  int32_t create_task(TaskSpec spec);
  std::shared_ptr<DownloadTask> find(int32_t id) const;
  // Starts the task unless another task is downloading to the same file.
  bool start(int32_t id);
  // Stops the task (at once), waits for its threads and forgets it.
  bool remove(int32_t id);
  // Removes the partial and state files of a download that is not running.
  bool delete_temp_files(const std::filesystem::path& final_path);
  void set_speed_limit(int64_t bytes_per_second) { limiter_.set_limit(bytes_per_second); }

 private:
  const EngineOptions options_;
  std::unique_ptr<HttpTransport> transport_;
  RateLimiter limiter_;
  mutable std::mutex mutex_;
  std::map<int32_t, std::shared_ptr<DownloadTask>> tasks_;
};

}  // namespace xldl
