// Whole downloads through the engine against the fault-injecting server.
#include <gtest/gtest.h>

#include <fstream>

#include "engine.h"
#include "fault_server.h"
#include "test_support.h"

namespace xldl::test {
namespace {

// Used as an int64_t byte count in the sizes and thresholds below.
constexpr int64_t MiB = 1024 * 1024;

class Download : public WithFaultServer {
 protected:
  std::shared_ptr<DownloadTask> task_for(const std::string& url, const std::string& name = "image.gho") {
    TaskSpec spec;
    spec.url = url;
    spec.folder = folder;
    spec.file_name = name;
    // Creates the task and looks it up by its returned id, so the test holds the engine's own task
    // object. Nothing downloads until start() is called.
    return engine.find(engine.create_task(spec));
  }

  // Starts the task and waits until it has ended, well or not.
  TaskSnapshot run(DownloadTask& task) {
    EXPECT_TRUE(task.start());
    return wait_end(task);
  }

  static TaskSnapshot wait_end(DownloadTask& task) {
    TaskSnapshot s;
    EXPECT_TRUE(eventually([&] {
      s = task.snapshot();
      // Paused counts as an end because a plain stop comes to rest there. The last snapshot read
      // is returned, even on a timeout.
      return s.status == TaskStatus::complete || s.status == TaskStatus::error || s.status == TaskStatus::paused;
    }));
    return s;
  }

  ScratchFolder scratch;
  const std::filesystem::path folder = scratch.path();
  // Declared after scratch, so the engine is destroyed before the scratch folder it writes into.
  Engine engine{fast_options(), make_native_transport()};
};

// A file of 6 MiB + 123 bytes at a capped rate. More than one request to the server shows it was
// split, and the .part and .state files must both be gone at the end.
TEST_F(Download, SplitsAcrossConnectionsAndLeavesOnlyTheFinishedFile) {
  server->serve("plain", 6 * MiB + 123, R"({"seed": 2, "rate": 8000000})");
  auto task = task_for(server->file_url("plain"));
  const auto s = run(*task);
  ASSERT_EQ(s.status, TaskStatus::complete) << s.detail;
  EXPECT_TRUE(holds_served_file(folder / "image.gho", 2, 6 * MiB + 123));
  EXPECT_GT(server->requests("plain"), 1);
  EXPECT_EQ(s.downloaded, 6 * MiB + 123);
  EXPECT_FALSE(std::filesystem::exists(partial_path(folder / "image.gho")));
  EXPECT_FALSE(std::filesystem::exists(state_path(folder / "image.gho")));
}

struct FaultCase {
  const char* name;
  const char* settings;  // the server's settings for the file
  int64_t size;
};

// Gives GoogleTest the case name to print instead of a byte dump of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SurvivedFault : public Download, public ::testing::WithParamInterface<FaultCase> {};

// Each fault hits once (or a few times); the download must still end
// byte-exact, resuming rather than starting over.
TEST_P(SurvivedFault, EndsByteExact) {
  const FaultCase& c = GetParam();
  const std::string name = std::string("survive-") + c.name;
  server->serve(name, c.size, c.settings);
  auto task = task_for(server->file_url(name));
  const auto s = run(*task);
  ASSERT_EQ(s.status, TaskStatus::complete) << s.detail;
  // Every fault case is served with seed 3, which is why the check uses 3 here.
  EXPECT_TRUE(holds_served_file(folder / "image.gho", 3, c.size));
}

// The lambda turns each case's name into its test name. empty_file checks that a 0-byte file also
// completes.
INSTANTIATE_TEST_SUITE_P(
    Faults, SurvivedFault,
    ::testing::Values(
        FaultCase{"reset", R"({"seed": 3, "faults": [{"kind": "reset", "at": 1500000, "times": 2}]})", 4 * MiB},
        FaultCase{"short", R"({"seed": 3, "faults": [{"kind": "short", "at": 2500000}]})", 4 * MiB},
        FaultCase{"stall", R"({"seed": 3, "faults": [{"kind": "stall", "at": 700000, "seconds": 30}]})", 3 * MiB},
        FaultCase{"full_answer_to_a_range", R"({"seed": 3, "rate": 4000000, "faults": [{"kind": "full", "skip": 1}]})",
                  3 * MiB},
        FaultCase{"no_ranges", R"({"seed": 3, "ranges": false})", 3 * MiB + 7},
        FaultCase{"no_length", R"({"seed": 3, "ranges": false, "length": false})", 2 * MiB + 5},
        FaultCase{"server_errors", R"({"seed": 3, "faults": [{"kind": "status", "status": 500, "times": 2},
                                                            {"kind": "status", "status": 503, "times": 1}]})",
                  2 * MiB},
        FaultCase{"reset_without_ranges", R"({"seed": 3, "ranges": false,
                                              "faults": [{"kind": "reset", "at": 1000000}]})", 2 * MiB},
        FaultCase{"empty_file", R"({"seed": 3})", 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Download, FollowsRedirects) {
  server->serve("moved", 2 * MiB, R"({"seed": 4})");
  auto task = task_for(server->url("/redirect/moved"));
  const auto s = run(*task);
  ASSERT_EQ(s.status, TaskStatus::complete) << s.detail;
  EXPECT_TRUE(holds_served_file(folder / "image.gho", 4, 2 * MiB));
}

struct FailureCase {
  const char* name;
  const char* path;      // on the server
  const char* settings;  // for /files/failing
  ErrorCode error;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class Failure : public Download, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failure, EndsWithItsErrorCodeAndNoFile) {
  const FailureCase& c = GetParam();
  // The server always sets up "failing". The not_found and redirect cases request other paths, so
  // those settings do not reach them.
  server->serve("failing", MiB, c.settings);
  auto task = task_for(server->url(c.path));
  const auto s = run(*task);
  EXPECT_EQ(s.status, TaskStatus::error);
  EXPECT_EQ(s.error, c.error) << s.detail;
  // Whatever the error, nothing may appear at the final name.
  EXPECT_FALSE(std::filesystem::exists(folder / "image.gho"));
}

// A 404 path, a repeated 403 and a redirect to ftp all give invalid_address. A repeated 500 gives
// no_usable_source, and a repeated stall gives task_timeout.
INSTANTIATE_TEST_SUITE_P(
    Errors, Failure,
    ::testing::Values(
        FailureCase{"not_found", "/files/missing", "{}", ErrorCode::invalid_address},
        FailureCase{"forbidden", "/files/failing", R"({"faults": [{"kind": "status", "status": 403, "times": -1}]})",
                    ErrorCode::invalid_address},
        FailureCase{"server_error_persists", "/files/failing",
                    R"({"faults": [{"kind": "status", "status": 500, "times": -1}]})", ErrorCode::no_usable_source},
        FailureCase{"stalls_every_time", "/files/failing",
                    R"({"faults": [{"kind": "stall", "at": 1000, "times": -1, "seconds": 30}]})",
                    ErrorCode::task_timeout},
        FailureCase{"redirect_to_another_scheme", "/redirect-to?location=ftp://127.0.0.1/x", "{}",
                    ErrorCode::invalid_address}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Download, RefusesOtherSchemesAndUnsafeNamesBeforeStarting) {
  const struct {
    std::string url, name;
    ErrorCode error;
  } cases[] = {
      {"ftp://127.0.0.1/image.gho", "image.gho", ErrorCode::invalid_address},
      {"file:///etc/passwd", "image.gho", ErrorCode::invalid_address},
      {"http//no-scheme", "image.gho", ErrorCode::invalid_address},
      {server->file_url("x"), "../escape.gho", ErrorCode::create_file_failed},
      {server->file_url("x"), "sub\\escape.gho", ErrorCode::create_file_failed},
      {server->file_url("x"), "", ErrorCode::create_file_failed},
  };
  for (const auto& c : cases) {
    auto task = task_for(c.url, c.name);
    // Each case fails inside start() itself, before any request, with the error set on the task.
    EXPECT_FALSE(task->start()) << c.url << " " << c.name;
    EXPECT_EQ(task->snapshot().status, TaskStatus::error);
    EXPECT_EQ(task->snapshot().error, c.error) << c.url << " " << c.name;
  }
  // The folder stays empty, so no bad name, not even an empty one, led to a file being created.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Stops a rate-capped download once part of it is on disk.
void stop_midway(DownloadTask& task, int64_t at_least) {
  ASSERT_TRUE(task.start());
  // A fatal assertion in this helper only returns from the helper, so callers go on to check the
  // snapshot.
  ASSERT_TRUE(eventually([&] { return task.snapshot().downloaded >= at_least; }));
  ASSERT_TRUE(task.stop(false));
  // join waits for the task's work to finish, so the status read next is final.
  task.join();
  ASSERT_EQ(task.snapshot().status, TaskStatus::paused);
}

TEST_F(Download, ResumesAfterAStopWithoutFetchingAgainWhatIsOnDisk) {
  const int64_t size = 8 * MiB;
  // Stopped while the bytes flow; held back at 6 MiB in case the test runs late.
  server->serve("resume", size, R"({"seed": 5, "rate": 3000000, "hold": 6291456})");
  std::filesystem::path final_file = folder / "image.gho";
  { std::ofstream(final_file) << "the previous image"; }

  auto task = task_for(server->file_url("resume"));
  stop_midway(*task, 3 * MiB);
  EXPECT_TRUE(std::filesystem::exists(state_path(final_file)));
  {  // the finished name is untouched until the download is whole
    std::ifstream in(final_file);
    std::string old;
    std::getline(in, old);
    EXPECT_EQ(old, "the previous image");
  }
  // Read after the join: this is the amount the second run must report as resumed_from.
  const int64_t on_disk = task->snapshot().downloaded;

  server->serve("resume", size, R"({"seed": 5, "rate": 3000000})");
  const auto s = run(*task);
  ASSERT_EQ(s.status, TaskStatus::complete) << s.detail;
  EXPECT_TRUE(holds_served_file(final_file, 5, size));
  EXPECT_EQ(s.resumed_from, on_disk);
  // What was on disk is not fetched again; only bytes in flight at the stop are.
  EXPECT_LT(server->bytes_sent("resume") - size, MiB);
}

struct RemoteChange {
  const char* name;
  int64_t size_before;
  const char* before;  // the server's settings for a first run stopped midway (held back: it cannot end first)
  int64_t size_after;
  const char* after;   // and for the second run
  // The seed the second run's content is checked against.
  int seed_after;
};

void PrintTo(const RemoteChange& c, std::ostream* os) { *os << c.name; }

class RemoteChanged : public Download, public ::testing::WithParamInterface<RemoteChange> {};

// Nothing of the old version may end up in the file: what was on disk goes.
TEST_P(RemoteChanged, FinishesWithTheNewVersionOnly) {
  const RemoteChange& c = GetParam();
  server->serve(c.name, c.size_before, c.before);
  auto task = task_for(server->file_url(c.name));
  stop_midway(*task, 2 * MiB);

  server->serve(c.name, c.size_after, c.after);
  const auto s = run(*task);
  ASSERT_EQ(s.status, TaskStatus::complete) << s.detail;
  EXPECT_TRUE(holds_served_file(folder / "image.gho", c.seed_after, c.size_after));
  // discarded above zero shows the first run's bytes were thrown away, not kept.
  EXPECT_GT(s.discarded, 0);
}

// In new_etag, the seed changes between runs. In the second case, the length changes with no ETag
// or Last-Modified to compare. In the third, the content is the same (seed 13) but ranges are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Versions, RemoteChanged,
    ::testing::Values(
        RemoteChange{"new_etag", 6 * MiB, R"({"seed": 6, "rate": 3000000, "hold": 4194304})", 6 * MiB,
                     R"({"seed": 7})", 7},
        RemoteChange{"new_length_without_validators", 6 * MiB,
                     R"({"seed": 8, "rate": 3000000, "hold": 4194304, "etag": false, "last_modified": false})",
                     5 * MiB, R"({"seed": 9, "etag": false, "last_modified": false})", 9},
        RemoteChange{"ranges_no_longer_served", 6 * MiB, R"({"seed": 13, "rate": 3000000, "hold": 4194304})",
                     6 * MiB, R"({"seed": 13, "ranges": false})", 13}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Download, ForceStopEndsAsCancelledAndCanBeStartedAgain) {
  // Held back at 2 MiB: still running when the test stops it.
  server->serve("cancel", 4 * MiB, R"({"seed": 10, "hold": 2097152})");
  auto task = task_for(server->file_url("cancel"));
  ASSERT_TRUE(task->start());
  ASSERT_TRUE(eventually([&] { return task->snapshot().downloaded > 0; }));
  EXPECT_TRUE(task->stop(true));
  task->join();
  EXPECT_EQ(task->snapshot().status, TaskStatus::error);
  EXPECT_EQ(task->snapshot().error, ErrorCode::task_cancelled);
  // After a cancel, a plain stop has nothing to stop and returns false.
  EXPECT_FALSE(task->stop(false));  // nothing left to stop

  server->serve("cancel", 4 * MiB, R"({"seed": 10})");
  const auto s = run(*task);
  ASSERT_EQ(s.status, TaskStatus::complete) << s.detail;
  EXPECT_TRUE(holds_served_file(folder / "image.gho", 10, 4 * MiB));
}

TEST_F(Download, SpeedLimitHoldsAllConnectionsTogetherBelowIt) {
  server->serve("limited", 2 * MiB, R"({"seed": 11})");
  // The limit is set on the engine before the task is created, and it covers all of the task's
  // connections together.
  engine.set_speed_limit(MiB);
  auto task = task_for(server->file_url("limited"));
  const auto began = std::chrono::steady_clock::now();
  const auto s = run(*task);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ASSERT_EQ(s.status, TaskStatus::complete) << s.detail;
  EXPECT_TRUE(holds_served_file(folder / "image.gho", 11, 2 * MiB));
  // 2 MiB at 1 MiB/s, less the quarter second of credit the limiter allows.
  EXPECT_GE(seconds, 1.5);
}

TEST_F(Download, ReportsTheSpeedAndTotalWhileDownloading) {
  // Held back at 8 MiB: still downloading when the test looks.
  server->serve("speed", 12 * MiB, R"({"seed": 12, "rate": 1000000, "hold": 8388608})");
  auto task = task_for(server->file_url("speed"));
  ASSERT_TRUE(task->start());
  // Four connections capped at 1 MB/s each: the figure can never rise above
  // what the server allows, however busy this machine is.
  ASSERT_TRUE(eventually([&] { return task->snapshot().speed > 0; }));
  const auto s = task->snapshot();
  // Four connections at 1,000,000 bytes per second each make 4,000,000 at most, so 6,000,000
  // leaves 2,000,000 of margin.
  EXPECT_LT(s.speed, 6'000'000);
  // The full 12 MiB total is already known while the download is still held back at 8 MiB.
  EXPECT_EQ(s.total, 12 * MiB);
  EXPECT_EQ(s.status, TaskStatus::downloading);
  // Stopping and joining here ensures the task has ended before the fixture's engine and folder
  // are torn down.
  task->stop(false);
  task->join();
}

}  // namespace
}  // namespace xldl::test
