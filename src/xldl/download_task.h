// One download: from an address to a file, over several connections when the
// server serves byte ranges, resumable after a stop or a killed process.
//
// While it runs, the bytes go to "<name>.part" and the state file
// "<name>.part.state" records which of them are on disk and which remote
// version they belong to. The file appears under its own name only when every
// byte has arrived and its length is the server's.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "codes.h"
#include "engine_options.h"
#include "file_io.h"
#include "rate_limiter.h"
#include "resume_state.h"
#include "segment_plan.h"
#include "speed_meter.h"
#include "transport.h"

namespace xldl {

struct TaskSpec {
  std::string url;  // UTF-8
  std::filesystem::path folder;
  std::filesystem::path file_name;  // one path component
  std::string referrer;
  std::string cookies;
};

struct TaskSnapshot {
  TaskStatus status = TaskStatus::paused;
  ErrorCode error = ErrorCode::none;
  std::string detail;          // why it failed, in the stack's words
  std::filesystem::path file_name;
  int64_t total = -1;          // -1 while unknown
  int64_t downloaded = 0;      // on disk or about to be written
  int64_t speed = 0;           // bytes per second over the last seconds
  int64_t average_speed = 0;   // since the task was started
  int active_connections = 0;
  int connections = 0;
  int64_t resumed_from = 0;    // bytes on disk when the task was started
  int64_t received = 0;        // bytes received since then
  int64_t discarded = 0;       // received but thrown away
  int failures = 0;
  int64_t seconds = 0;         // since the task was started
};

std::filesystem::path partial_path(const std::filesystem::path& final_path);
std::filesystem::path state_path(const std::filesystem::path& final_path);
// A plain file name: no folder parts, no reserved or control characters.
bool is_plain_file_name(const std::u16string& name);
// Where a download may go: a folder, and a plain file name inside it.
bool is_download_target(const std::filesystem::path& folder, const std::filesystem::path& file_name);

class DownloadTask {
 public:
  DownloadTask(TaskSpec spec, const EngineOptions& options, HttpTransport& transport, RateLimiter& limiter);
  ~DownloadTask();
  DownloadTask(const DownloadTask&) = delete;
  DownloadTask& operator=(const DownloadTask&) = delete;

  // false when the task cannot run at all (bad address or name).
  bool start();
  // Asks a running task to stop; `force` ends it as cancelled rather than
  // paused. Returns at once; false when the task was not running.
  bool stop(bool force);
  // Marks a task that is not running as failed with `error`.
  void refuse(ErrorCode error, const std::string& detail);
  // Waits until the task's threads have ended.
  void join();
  // As join(), but returns at once while the task starts or downloads.
  void wait_for_stop();
  TaskSnapshot snapshot() const;
  const std::filesystem::path& final_path() const { return final_path_; }
  bool running() const;

 private:
  struct Worker;
  struct Fetch;
  struct Sink;
  enum class SessionEnd { complete, stopped, remote_changed, failed };

  void run();
  ErrorCode execute();
  bool open_partial(bool keep_existing);
  SessionEnd run_session();
  void spawn_worker(bool probe);
  void worker_main(Worker& worker, bool probe);
  void fetch(Worker& worker, Fetch& fetch);
  bool accept_head(Fetch& fetch, const struct ResponseHead& head);
  bool flush_buffer(Worker& worker, Fetch& fetch);
  void fail_session(ErrorCode code, const std::string& detail);
  void mark_remote_changed(bool discard);
  void end_session();
  // Writes the state file; returns the state it records, if any.
  std::optional<ResumeState> save_state();
  ErrorCode finish();
  void watch_workers(std::chrono::steady_clock::time_point now);
  bool sleep_unless_stopped(std::chrono::steady_clock::duration delay);

  const TaskSpec spec_;
  const EngineOptions options_;
  HttpTransport& transport_;
  RateLimiter& limiter_;
  std::filesystem::path final_path_;
  std::string url_;  // normalized; empty when invalid
  ErrorCode invalid_ = ErrorCode::none;

  std::mutex control_mutex_;  // one start() or join() at a time: the runner is joined once
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::thread runner_;
  TaskStatus status_ = TaskStatus::paused;
  ErrorCode error_ = ErrorCode::none;
  std::string detail_;

  // Set by stop(); read by every thread.
  std::atomic<bool> stop_requested_{false};
  std::atomic<bool> force_stop_{false};
  // Ends the current session: a stop, a fatal error or a changed remote.
  std::atomic<bool> session_ending_{false};

  // Session state, guarded by mutex_.
  std::vector<std::unique_ptr<Worker>> workers_;
  SegmentPlan plan_;
  bool plan_ready_ = false;
  bool ranged_ = false;
  RemoteVersion version_;
  std::optional<ResumeState> saved_;
  bool remote_changed_ = false;
  bool discard_ = false;
  ErrorCode session_error_ = ErrorCode::none;
  std::string session_detail_;
  ErrorCode last_failure_ = ErrorCode::no_usable_source;
  std::string last_failure_detail_;
  std::unique_ptr<DataFile> file_;

  // Counters, readable without the lock.
  std::atomic<int64_t> received_{0};
  std::atomic<int64_t> pending_{0};
  std::atomic<int64_t> discarded_{0};
  std::atomic<int> failures_{0};
  std::atomic<int> active_{0};
  int64_t resumed_from_ = 0;
  std::chrono::steady_clock::time_point started_at_{};
  SpeedMeter speed_;
};

}  // namespace xldl
