// xldl-get: downloads one address with the engine, for tests and benchmarks.
//
//   xldl-get [-n CONNECTIONS] [-l KIB_PER_S] [-s STALL_MS] [-r RETRY_MS]
//            [-i STATE_SAVE_MS] [-q] URL FILE
//
// Exit status: 0 when the file is complete, 2 for bad usage, 100 + the
// engine's error code when the download failed, 3 when it was interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine.h"

namespace {

// Set by the signal handler and polled by the progress loop, which turns it into a graceful stop
// of the task.
std::atomic<bool> interrupted{false};

void on_signal(int) { interrupted = true; }

int usage() {
  std::fprintf(stderr,
               "usage: xldl-get [-n connections] [-l KiB/s] [-s stall_ms] [-r retry_ms] [-i save_ms] [-q] URL FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  xldl::EngineOptions options;
  int64_t limit_kib = 0;
  bool quiet = false;
  int i = 1;
  // Options must come before the two positional arguments. The first argument that does not start
  // with '-', or a lone "-", ends the scan.
  for (; i < argc && argv[i][0] == '-' && argv[i][1] != '\0'; ++i) {
    const std::string flag = argv[i];
    if (flag == "-q") {
      quiet = true;
      continue;
    }
    // Every flag except -q takes a value, so a valued flag in last position is bad usage.
    if (i + 1 >= argc) return usage();
    // Text that is not a number reads as 0. Every valued flag except -l refuses 0, while -l
    // accepts any number.
    const long value = std::strtol(argv[++i], nullptr, 10);
    if (flag == "-n" && value > 0) options.connections = static_cast<int>(value);
    else if (flag == "-l") limit_kib = value;
    else if (flag == "-s" && value > 0) options.stall_timeout = std::chrono::milliseconds(value);
    else if (flag == "-r" && value > 0) {
      options.retry_delay_first = std::chrono::milliseconds(value);
      // The first retry delay is the given value and the maximum is eight times it, so -r 250
      // gives 250 ms and 2000 ms.
      options.retry_delay_max = std::chrono::milliseconds(8 * value);
    }
    else if (flag == "-i" && value > 0) options.state_save_interval = std::chrono::milliseconds(value);
    else return usage();
  }
  if (argc - i != 2) return usage();
  // Made absolute so that a bare file name still yields a parent folder for the task spec.
  const std::filesystem::path target = std::filesystem::absolute(argv[i + 1]);

  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  xldl::Engine engine(options, xldl::make_native_transport());
  // Converts KiB/s to bytes per second. Without -l this passes 0.
  engine.set_speed_limit(limit_kib * 1024);
  xldl::TaskSpec spec;
  spec.url = argv[i];
  spec.folder = target.parent_path();
  spec.file_name = target.filename();
  const auto task = engine.find(engine.create_task(spec));
  if (!task->start()) {
    const auto s = task->snapshot();
    std::fprintf(stderr, "xldl-get: error %d: %s\n", static_cast<int>(s.error), s.detail.c_str());
    return 100 + static_cast<int>(s.error);
  }
  bool stopping = false;
  for (int tick = 0;; ++tick) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // stop() is called again on each tick until it reports success, and the loop keeps polling the
    // status after that.
    if (interrupted && !stopping) stopping = task->stop(false);
    const auto s = task->snapshot();
    // At 10 ms per tick, progress is redrawn about every 200 ms, while the status is checked on
    // every tick.
    if (!quiet && tick % 20 == 0)
      std::fprintf(stderr, "\r%lld / %lld bytes, %lld KiB/s, %d connections   ", static_cast<long long>(s.downloaded),
                   static_cast<long long>(s.total), static_cast<long long>(s.speed / 1024), s.active_connections);
    if (s.status == xldl::TaskStatus::complete) {
      if (!quiet) std::fprintf(stderr, "\n");
      return 0;
    }
    if (s.status == xldl::TaskStatus::error) {
      std::fprintf(stderr, "\nxldl-get: error %d: %s\n", static_cast<int>(s.error), s.detail.c_str());
      return 100 + static_cast<int>(s.error);
    }
    // A paused task ends the run with status 3, the same status used for an interrupted download.
    if (s.status == xldl::TaskStatus::paused) return 3;
  }
}
