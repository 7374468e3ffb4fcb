/*
 * Downloads one HTTP resource into a partial file and renames it into place once every byte is
 * there. A runner thread (run, then execute) loops over sessions. Each session starts one probe
 * worker whose response head, checked by accept_head, fixes the remote version, the length and
 * whether ranges work. Once the plan allows ranges, the runner spawns the other workers, which
 * claim segments from plan_. Received bytes flow from Sink into each worker's buffer, and
 * flush_buffer writes them at their file offsets and advances the plan, while the runner watches
 * for stalls and saves the resume state. mutex_ guards session state, atomics carry the stop flags
 * and counters, and wake_ wakes both the runner and sleeping workers.
 */
#include "download_task.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "text.h"
#include "url.h"

namespace xldl {
namespace {

using Clock = std::chrono::steady_clock;
// Serves as request_end when no last byte is asked for; writes are still bounded by the claim's
// end in flush_buffer.
constexpr int64_t open_end = std::numeric_limits<int64_t>::max();
// Only remote_changed endings loop; after the fifth one execute gives up with no_usable_source.
constexpr int max_sessions = 5;  // restarts when the remote file changes under us

// A raw tick count so it fits the atomic last_activity; watch_workers converts stall_timeout to
// the same ticks before comparing.
int64_t now_ticks() { return Clock::now().time_since_epoch().count(); }

std::string http_status_detail(int status) { return "HTTP " + std::to_string(status); }

// stop_pending counts as running, so refuse() and running() treat a run that is winding down as
// still live.
bool is_running(TaskStatus status) {
  return status == TaskStatus::start_pending || status == TaskStatus::downloading ||
         status == TaskStatus::stop_pending;
}

}  // namespace

// Appends to the whole name rather than replacing the extension: "a.zip" becomes "a.zip.part", and
// state_path gives "a.zip.part.state".
std::filesystem::path partial_path(const std::filesystem::path& final_path) {
  std::filesystem::path p = final_path;
  p += ".part";
  return p;
}

std::filesystem::path state_path(const std::filesystem::path& final_path) {
  std::filesystem::path p = final_path;
  p += ".part.state";
  return p;
}

// The emptiness check comes first, so back() is never reached on an empty name. For example,
// "report." and "a:b" fail, while "re port" passes.
bool is_plain_file_name(const std::u16string& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (c < 0x20 || c == 0x7F || std::u16string_view(u"/\\:*?\"<>|").find(c) != std::u16string_view::npos)
      return false;
  return name.back() != u' ' && name.back() != u'.';
}

// Checking the UTF-16 form means a file_name such as "a/b" fails on its '/' whatever the
// platform's separator.
bool is_download_target(const std::filesystem::path& folder, const std::filesystem::path& file_name) {
  return !folder.empty() && is_plain_file_name(file_name.u16string());
}

// One connection: its HTTP client and what the monitor watches.
struct DownloadTask::Worker {
  std::unique_ptr<HttpClient> client;
  std::thread thread;
  // True only around client->get(); watch_workers ignores workers outside a transfer.
  std::atomic<bool> in_transfer{false};
  // Waiting on the speed limit or the disk: not the server's fault.
  std::atomic<bool> busy_locally{false};
  // Set by watch_workers before it interrupts the client, so fetch can tell a timeout from an
  // interrupt caused by a stop.
  std::atomic<bool> stalled{false};
  // The last thing worker_main sets; run_session leaves its loop when every worker has it.
  std::atomic<bool> exited{false};
  std::atomic<int64_t> last_activity{0};
  // Sized to options_.write_buffer; Sink fills it and flush_buffer writes it in one call.
  std::vector<uint8_t> buffer;
  // Cleared when a fetch writes any byte; it drives the backoff exponent, and the worker exits
  // when it reaches attempts_without_progress.
  int failures = 0;  // in a row, without progress
};

// One GET and what became of it.
struct DownloadTask::Fetch {
  // ok goes on with the next request, transient retries after a backoff, fatal ends the session
  // through fail_session, and remote_changed ends it through mark_remote_changed.
  enum class Verdict { ok, transient, fatal, remote_changed };
  // The first fetch of a session; its head decides the plan, the version and whether the other
  // connections start.
  bool probe = false;
  int64_t start = 0;             // first byte asked for
  int64_t request_end = open_end;  // one past the last byte asked for
  // Index of the plan segment this fetch owns, set by worker_main or by begin_plan; without one,
  // on_body refuses every byte.
  std::optional<int> claim;
  int64_t buffer_offset = 0;     // file offset of the buffer's first byte
  // Bytes held in worker.buffer and not yet written; they are also counted in pending_.
  size_t buffered = 0;
  // The claim's end was reached, the length was fixed by a clean end, or the file is empty: a body
  // that stops here is no failure.
  bool claim_done = false;
  bool progressed = false;
  // Set when accept_head incremented active_, so fetch decrements it exactly once.
  bool counted_active = false;
  Verdict verdict = Verdict::ok;
  bool discard = false;  // with remote_changed: the bytes on disk are certainly stale
  ErrorCode code = ErrorCode::none;
  std::string detail;

  // Later calls overwrite earlier ones, so the last caller decides the verdict.
  void set(Verdict v, ErrorCode c, std::string d) {
    verdict = v;
    code = c;
    detail = std::move(d);
  }
};

// Bridges the HTTP client to the task: the head goes to accept_head, and body bytes are buffered
// and flushed; a false return from either callback is how the task refuses further data.
struct DownloadTask::Sink : ResponseSink {
  DownloadTask& task;
  Worker& worker;
  Fetch& fetch;
  Sink(DownloadTask& t, Worker& w, Fetch& f) : task(t), worker(w), fetch(f) {}

  bool on_head(const ResponseHead& head) override {
    worker.last_activity = now_ticks();
    return task.accept_head(fetch, head);
  }

  bool on_body(const uint8_t* data, size_t size) override {
    if (task.session_ending_ || !fetch.claim) return false;
    // Counts every delivered byte, including bytes later discarded; speed and average_speed are
    // computed from this counter.
    task.received_ += static_cast<int64_t>(size);
    worker.last_activity = now_ticks();
    const size_t capacity = worker.buffer.size();
    // Copies in pieces that fit the free space. For example, with a 64 KiB buffer holding 60 KiB,
    // a 10 KiB packet copies 4 KiB, flushes, then copies the other 6 KiB.
    for (size_t left = size; left > 0;) {
      const size_t n = std::min(left, capacity - fetch.buffered);
      std::copy_n(data, n, worker.buffer.data() + fetch.buffered);
      fetch.buffered += n;
      // Lets snapshot's downloaded include bytes before they reach disk; flush_buffer and fetch
      // subtract them again.
      task.pending_ += static_cast<int64_t>(n);
      data += n;
      left -= n;
      if (fetch.buffered == capacity) {
        // Marks a slow disk write as local, so watch_workers does not take it for a silent server.
        worker.busy_locally = true;
        const bool written = task.flush_buffer(worker, fetch);
        worker.busy_locally = false;
        worker.last_activity = now_ticks();
        if (!written) return false;
        // Another connection took the tail of this share: stop here.
        if (fetch.claim_done && fetch.buffer_offset < fetch.request_end) {
          // claim_done with buffer_offset short of request_end means the claim's end moved below
          // what was asked; the rest of this packet is counted as discarded.
          task.discarded_ += static_cast<int64_t>(left);
          return false;
        }
      }
    }
    // The whole packet is booked with the shared limiter after it is buffered; the sleep ends
    // early if the session ends.
    if (const auto wait = task.limiter_.book(size); wait > Clock::duration::zero()) {
      worker.busy_locally = true;
      task.sleep_unless_stopped(wait);
      worker.busy_locally = false;
      worker.last_activity = now_ticks();
    }
    // Refuses the next packet when a stop arrived during the limiter's sleep.
    return !task.session_ending_;
  }
};

DownloadTask::DownloadTask(TaskSpec spec, const EngineOptions& options, HttpTransport& transport,
                           RateLimiter& limiter)
    : spec_(std::move(spec)), options_(options), transport_(transport), limiter_(limiter) {
  final_path_ = spec_.folder / spec_.file_name;
  if (auto url = normalize_http_url(spec_.url)) url_ = *url;
  // CR or LF in referrer or cookies is rejected because these strings go into request headers.
  const auto bad_header = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
  if (url_.empty() || bad_header(spec_.referrer) || bad_header(spec_.cookies)) {
    invalid_ = ErrorCode::invalid_address;
    detail_ = "not an http or https address";
  } else if (!is_download_target(spec_.folder, spec_.file_name)) {
    invalid_ = ErrorCode::create_file_failed;
    detail_ = "not a plain file name";
  }
  // invalid_ is never cleared, so the task stays in error and start() refuses it for good.
  if (invalid_ != ErrorCode::none) {
    status_ = TaskStatus::error;
    error_ = invalid_;
  }
}

DownloadTask::~DownloadTask() {
  // Forcing a stop and joining keeps the runner thread, which uses this object, from outliving it.
  stop(true);
  join();
}

bool DownloadTask::running() const {
  std::lock_guard lock(mutex_);
  return is_running(status_);
}

bool DownloadTask::start() {
  // Serialized with join() and wait_for_stop() so runner_ is joined at most once.
  std::lock_guard control(control_mutex_);
  std::unique_lock lock(mutex_);
  if (invalid_ != ErrorCode::none) return false;
  // Nothing to do for a live or finished task; a stop_pending task falls through and is restarted
  // once its old runner ends.
  if (status_ == TaskStatus::start_pending || status_ == TaskStatus::downloading ||
      status_ == TaskStatus::complete)
    return true;
  if (runner_.joinable()) {  // a stop still winding down, or a finished run
    // mutex_ is released during the join because run() takes it to publish its final status.
    lock.unlock();
    runner_.join();
    lock.lock();
  }
  stop_requested_ = false;
  force_stop_ = false;
  // Cleared here so the new runner's first session does not see the old stop.
  session_ending_ = false;
  status_ = TaskStatus::start_pending;
  error_ = ErrorCode::none;
  detail_.clear();
  runner_ = std::thread(&DownloadTask::run, this);
  return true;
}

bool DownloadTask::stop(bool force) {
  std::lock_guard lock(mutex_);
  // A second stop while stopping can only raise force: paused can become cancelled, never the
  // reverse.
  if (status_ == TaskStatus::stop_pending) {
    force_stop_ = force_stop_ || force;
    return true;
  }
  // Paused, error or complete tasks have nothing to stop.
  if (status_ != TaskStatus::start_pending && status_ != TaskStatus::downloading) return false;
  stop_requested_ = true;
  force_stop_ = force;
  session_ending_ = true;
  status_ = TaskStatus::stop_pending;
  // Interrupting breaks transfers in progress, and the notification wakes the runner and any
  // worker sleeping in a backoff.
  for (auto& w : workers_) w->client->interrupt();
  wake_.notify_all();
  return true;
}

void DownloadTask::refuse(ErrorCode error, const std::string& detail) {
  std::lock_guard lock(mutex_);
  // A live run's status is never overwritten.
  if (is_running(status_)) return;
  status_ = TaskStatus::error;
  error_ = error;
  detail_ = detail;
}

void DownloadTask::join() {
  std::lock_guard control(control_mutex_);
  if (runner_.joinable()) runner_.join();
}

void DownloadTask::wait_for_stop() {
  // control_mutex_ keeps start() out: a run that is not starting or
  // downloading now can only be ending.
  std::lock_guard control(control_mutex_);
  {
    std::lock_guard lock(mutex_);
    // Returns while starting or downloading, so it only waits for a run that is stopping or
    // already over.
    if (status_ == TaskStatus::start_pending || status_ == TaskStatus::downloading) return;
  }
  if (runner_.joinable()) runner_.join();
}

TaskSnapshot DownloadTask::snapshot() const {
  std::lock_guard lock(mutex_);
  TaskSnapshot s;
  s.status = status_;
  s.error = error_;
  s.detail = detail_;
  s.file_name = spec_.file_name;
  // With a plan, downloaded is written bytes plus buffered ones: 600 done and 50 pending give 650.
  // Before a resumed run's first head, the saved state supplies both values; with neither, total
  // stays -1.
  if (plan_ready_) {
    s.total = plan_.total();
    s.downloaded = plan_.done().total() + pending_;
  } else if (saved_) {
    s.total = saved_->remote.length;
    s.downloaded = saved_->done.total();
  }
  if (status_ == TaskStatus::complete) s.downloaded = s.total;
  const bool live = status_ == TaskStatus::downloading || status_ == TaskStatus::start_pending;
  s.speed = live ? speed_.bytes_per_second() : 0;
  s.active_connections = active_;
  // The configured connection count is reported only once the server has accepted ranges.
  s.connections = ranged_ ? options_.connections : 1;
  s.resumed_from = resumed_from_;
  s.received = received_;
  s.discarded = discarded_;
  s.failures = failures_;
  // A default time point means the task never started, and seconds stays 0.
  if (started_at_ != Clock::time_point{}) {
    const double seconds = std::chrono::duration<double>(Clock::now() - started_at_).count();
    s.seconds = static_cast<int64_t>(seconds);
    // For example, 5,000,000 bytes received in 10 seconds give 500,000; the value is only computed
    // while live.
    if (live && seconds > 0) s.average_speed = static_cast<int64_t>(static_cast<double>(s.received) / seconds);
  }
  return s;
}

void DownloadTask::run() {
  {
    std::lock_guard lock(mutex_);
    started_at_ = Clock::now();
    received_ = 0;
    discarded_ = 0;
    failures_ = 0;
    speed_.reset();
  }
  const ErrorCode code = execute();
  std::lock_guard lock(mutex_);
  // finish() closes the file once the download is in place.
  const bool complete = code == ErrorCode::none && plan_ready_ && plan_.complete() && !file_;
  file_.reset();
  active_ = 0;
  if (complete) {
    status_ = TaskStatus::complete;
  } else if (stop_requested_) {
    // A forced stop ends as a cancelled error and a plain stop as paused with no error.
    status_ = force_stop_ ? TaskStatus::error : TaskStatus::paused;
    error_ = force_stop_ ? ErrorCode::task_cancelled : ErrorCode::none;
  } else {
    status_ = TaskStatus::error;
    error_ = code;
    // Neither complete nor stopped: the session's error and detail become the task's.
    detail_ = session_detail_;
  }
}

bool DownloadTask::open_partial(bool keep_existing) {
  {
    // Windows opens no second handle for writing while the first one lives.
    std::lock_guard lock(mutex_);
    file_.reset();
  }
  // keep_existing is true only when a validated state file vouches for the bytes on disk.
  auto file = DataFile::open(partial_path(final_path_), !keep_existing);
  std::lock_guard lock(mutex_);
  file_ = std::move(file);
  return file_ != nullptr;
}

ErrorCode DownloadTask::execute() {
  std::error_code ec;
  // Errors from create_directories are ignored; only is_directory decides.
  std::filesystem::create_directories(spec_.folder, ec);
  if (!std::filesystem::is_directory(spec_.folder, ec)) {
    session_detail_ = "cannot create the folder";
    return ErrorCode::create_file_failed;
  }

  // Bytes on disk count only with a state file that vouches for them.
  std::optional<ResumeState> saved;
  // The state file is read only up to 1 MiB (1 << 20).
  if (auto text = read_small_file(state_path(final_path_), 1 << 20)) saved = parse_resume_state(*text);
  if (saved) {
    const auto size = std::filesystem::file_size(partial_path(final_path_), ec);
    // A fresh download reserves the full length, so a genuine partial file already has it. A state
    // that claims 10,000,000 bytes next to a 4,096-byte file is dropped, and the download starts
    // from zero.
    if (ec || static_cast<int64_t>(size) != saved->remote.length) saved.reset();
  }
  // A stale state file goes at once, so it can never vouch for the partial file opened next.
  if (!saved) std::filesystem::remove(state_path(final_path_), ec);
  if (!open_partial(saved.has_value())) {
    session_detail_ = "cannot open the partial file";
    return ErrorCode::create_file_failed;
  }
  {
    std::lock_guard lock(mutex_);
    saved_ = std::move(saved);
    resumed_from_ = saved_ ? saved_->done.total() : 0;
    plan_ready_ = false;
    if (saved_ && saved_->done.covers(0, saved_->remote.length)) {
      // Killed between the last byte and the rename: nothing left to fetch.
      plan_.reset(saved_->remote.length, saved_->done);
      version_ = saved_->remote;
      plan_ready_ = true;
    }
  }
  if (plan_ready_) return finish();

  for (int session = 0; session < max_sessions; ++session) {
    switch (run_session()) {
      case SessionEnd::complete:
        return finish();
      case SessionEnd::stopped:
        // Saving keeps what was written for a later start(); the stop itself is reported by run(),
        // not by an error code.
        save_state();
        return ErrorCode::none;
      case SessionEnd::failed: {
        save_state();
        std::lock_guard lock(mutex_);
        return session_error_;
      }
      case SessionEnd::remote_changed: {
        // discard_ false means the change is unproven, as with a 200 or 416 answer to a range
        // request. The saved state becomes saved_, so the next probe asks with If-Range and
        // may_resume compares versions.
        if (!discard_) {
          // Perhaps only a flaky answer: the next probe compares versions.
          auto state = save_state();
          std::lock_guard lock(mutex_);
          if (state) saved_ = std::move(state);
          plan_ready_ = false;
          break;
        }
        // Never join two versions: everything on disk goes.
        {
          std::lock_guard lock(mutex_);
          // Counts what is thrown away: the plan's done bytes if a plan exists, otherwise the
          // saved state's.
          discarded_ += plan_ready_ ? plan_.done().total() : saved_ ? saved_->done.total() : 0;
          saved_.reset();
          plan_ready_ = false;
        }
        std::filesystem::remove(state_path(final_path_), ec);
        if (!open_partial(false)) {
          session_detail_ = "cannot open the partial file";
          return ErrorCode::create_file_failed;
        }
        break;
      }
    }
    // A stop during a restart ends the loop instead of starting another session.
    if (stop_requested_) return ErrorCode::none;
  }
  session_detail_ = "the remote file kept changing";
  return ErrorCode::no_usable_source;
}

// Resets the session state and starts the probe worker, then loops until every worker has exited.
// Each pass samples the speed, spawns the other connections once the plan is ranged, checks for
// stalls and saves the state. The ending is chosen in this order: remote change, fatal error,
// completion, stop, and otherwise the last transient failure.
DownloadTask::SessionEnd DownloadTask::run_session() {
  {
    std::lock_guard lock(mutex_);
    workers_.clear();
    plan_ready_ = false;
    ranged_ = false;
    remote_changed_ = false;
    discard_ = false;
    session_error_ = ErrorCode::none;
    session_detail_.clear();
    // A stop that already arrived keeps session_ending_ set, so the new probe worker leaves at
    // once.
    if (!stop_requested_) session_ending_ = false;
    spawn_worker(true);
  }
  bool spawned_rest = false;
  auto last_save = Clock::now();
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // The tick is the shorter of 250 ms and the save interval: 100 ms with a 100 ms interval,
      // 250 ms with a 5 s one.
      const auto tick = std::min<Clock::duration>(std::chrono::milliseconds(250), options_.state_save_interval);
      wake_.wait_for(lock, tick, [&] {
        const bool all_exited = std::all_of(workers_.begin(), workers_.end(), [](auto& w) { return w->exited.load(); });
        return all_exited || (plan_ready_ && ranged_ && !spawned_rest);
      });
    }
    const auto now = Clock::now();
    bool all_exited = false;
    {
      std::lock_guard lock(mutex_);
      speed_.sample(now, received_);
      // Once the session is ending, no new workers start.
      if (plan_ready_ && ranged_ && !spawned_rest && !session_ending_) {
        spawned_rest = true;
        for (int i = 1; i < options_.connections; ++i) spawn_worker(false);
      }
      all_exited = std::all_of(workers_.begin(), workers_.end(), [](auto& w) { return w->exited.load(); });
    }
    if (all_exited) break;
    watch_workers(now);
    if (now - last_save >= options_.state_save_interval) {
      save_state();
      last_save = now;
    }
  }
  // Joined outside mutex_ because each worker takes the lock as its last step.
  for (auto& w : workers_) w->thread.join();

  std::lock_guard lock(mutex_);
  if (remote_changed_) return SessionEnd::remote_changed;
  if (session_error_ != ErrorCode::none) return SessionEnd::failed;
  if (plan_ready_ && plan_.complete()) return SessionEnd::complete;
  if (stop_requested_) return SessionEnd::stopped;
  // Every worker gave up without a fatal verdict, so the last transient failure becomes the
  // session's error.
  session_error_ = last_failure_;
  session_detail_ = last_failure_detail_;
  return SessionEnd::failed;
}

void DownloadTask::spawn_worker(bool probe) {
  // The caller holds mutex_.
  auto worker = std::make_unique<Worker>();
  worker->client = transport_.make_client();
  worker->buffer.resize(options_.write_buffer);
  Worker& w = *worker;
  workers_.push_back(std::move(worker));
  // The Worker lives in a unique_ptr inside workers_, so the reference the thread holds stays
  // valid until the next session clears the vector after the join.
  w.thread = std::thread(&DownloadTask::worker_main, this, std::ref(w), probe);
}

void DownloadTask::worker_main(Worker& worker, bool probe) {
  while (!session_ending_) {
    Fetch f;
    {
      std::lock_guard lock(mutex_);
      if (plan_ready_ && plan_.complete()) break;
      if (probe) {
        f.probe = true;
        if (saved_) {
          // Resuming: ask for the first hole only, so no byte comes twice.
          const ByteRange hole = saved_->done.gaps(saved_->remote.length).front();
          f.start = hole.begin;
          f.request_end = hole.end;
        }
      } else {
        if (!plan_ready_) break;
        f.claim = plan_.claim_next(options_.min_split);
        // With no claim left, this worker has nothing more to do and exits.
        if (!f.claim) break;
        const auto& c = plan_.claim(*f.claim);
        f.start = f.buffer_offset = c.cursor;
        f.request_end = c.end;
      }
    }
    fetch(worker, f);
    bool single_stream = false;
    {
      std::lock_guard lock(mutex_);
      // Released whatever the outcome, under the same lock as the read of ranged_.
      if (f.claim) plan_.release(*f.claim);
      single_stream = plan_ready_ && !ranged_;
    }
    if (f.progressed) worker.failures = 0;
    if (f.verdict == Fetch::Verdict::fatal) {
      fail_session(f.code, f.detail);
      break;
    }
    if (f.verdict == Fetch::Verdict::remote_changed) {
      mark_remote_changed(f.discard);
      break;
    }
    if (session_ending_) break;
    if (f.verdict == Fetch::Verdict::ok) {
      std::lock_guard lock(mutex_);
      // A worker stays a probe only while no plan exists.
      probe = !plan_ready_;
      continue;
    }
    // A transient failure: retry after a pause that doubles each time.
    ++failures_;
    {
      std::lock_guard lock(mutex_);
      last_failure_ = f.code;
      last_failure_detail_ = f.detail;
      if (single_stream) {
        // Without ranges the only way on is from the first byte again.
        discarded_ += plan_.done().total();
        plan_ready_ = false;
      }
      probe = !plan_ready_;
    }
    // With retry_delay_first at 1 s, the pauses are 1 s, 2 s and 4 s, capped at retry_delay_max;
    // the shift is capped at 16.
    if (++worker.failures >= options_.attempts_without_progress) break;
    auto delay = options_.retry_delay_first * (1 << std::min(worker.failures - 1, 16));
    // The sleep returns false when the session ends, and the worker stops retrying.
    if (!sleep_unless_stopped(std::min<Clock::duration>(delay, options_.retry_delay_max))) break;
  }
  worker.exited = true;
  // The notification is sent under mutex_, so the runner's wait predicate sees exited.
  std::lock_guard lock(mutex_);
  wake_.notify_all();
}

void DownloadTask::fetch(Worker& worker, Fetch& f) {
  HttpRequest request;
  request.url = url_;
  request.referrer = spec_.referrer;
  request.cookies = spec_.cookies;
  request.range_first = f.start;
  {
    std::lock_guard lock(mutex_);
    // A fresh probe sends no last byte; every other request carries If-Range with the version it
    // expects.
    if (f.probe) {
      if (saved_) {
        request.range_last = f.request_end - 1;
        request.if_range = if_range_validator(saved_->remote);
      }
    } else {
      request.range_last = f.request_end - 1;
      request.if_range = if_range_validator(version_);
    }
  }
  Sink sink(*this, worker, f);
  worker.stalled = false;
  worker.client->reset_interrupt();
  // Checked after reset_interrupt(): an interrupt sent before the reset was cleared by it, but the
  // flag still shows the session ending.
  if (session_ending_) return;
  worker.last_activity = now_ticks();
  worker.in_transfer = true;
  const TransferResult result = worker.client->get(request, sink);
  worker.in_transfer = false;
  if (f.counted_active) --active_;

  // The last partial buffer is written only when nothing failed; otherwise it is dropped below.
  if (f.verdict == Fetch::Verdict::ok && f.claim) flush_buffer(worker, f);  // sets the verdict on failure
  // Whatever could not be written is dropped.
  pending_ -= static_cast<int64_t>(f.buffered);
  discarded_ += static_cast<int64_t>(f.buffered);
  f.buffered = 0;
  if (f.verdict != Fetch::Verdict::ok || f.claim_done) return;

  if (result.outcome == TransferOutcome::completed && f.claim) {
    std::lock_guard lock(mutex_);
    // An unknown length is fixed by a clean end: a body without Content-Length that ends after
    // 12,345 bytes sets the plan and version length to 12,345.
    if (plan_.total() < 0) {
      // No length was given: a clean end of the body is the end of the file.
      const int64_t length = plan_.claim(*f.claim).cursor;
      plan_.reset(length, plan_.done());
      version_.length = length;
      f.claim.reset();
      f.claim_done = true;
      return;
    }
  }
  {
    std::lock_guard lock(mutex_);
    // A finished claim, or a probe that found a complete plan, such as an empty file, is success.
    if (f.claim_done || (!f.claim && plan_ready_ && plan_.complete())) return;
  }
  switch (result.outcome) {
    case TransferOutcome::completed:
    case TransferOutcome::stopped:
      f.set(Fetch::Verdict::transient, ErrorCode::no_usable_source, "the body ended early");
      break;
    // An interrupt without a stall comes from a stop or a session end and stays ok; worker_main
    // then leaves on session_ending_.
    case TransferOutcome::interrupted:
      if (worker.stalled) f.set(Fetch::Verdict::transient, ErrorCode::task_timeout, "no data for too long");
      break;
    case TransferOutcome::network_error:
      f.set(Fetch::Verdict::transient, ErrorCode::no_usable_source, result.detail);
      break;
    case TransferOutcome::bad_redirect:
      f.set(Fetch::Verdict::fatal, ErrorCode::invalid_address, result.detail);
      break;
  }
}

bool DownloadTask::accept_head(Fetch& f, const ResponseHead& head) {
  using V = Fetch::Verdict;
  std::lock_guard lock(mutex_);
  if (session_ending_) return false;
  const int status = head.status;
  const auto& range = head.content_range;
  // The length comes from Content-Range's total, else Content-Length, else -1.
  const RemoteVersion now{range && range->total ? *range->total : head.content_length.value_or(-1), head.etag,
                          head.last_modified};

  auto reject_status = [&] {
    // 407 fails the proxy login for good, 408, 429 and 5xx are retried, and any other status is
    // fatal.
    if (status == 407) f.set(V::fatal, ErrorCode::proxy_auth_failed, http_status_detail(status));
    else if (status == 408 || status == 429 || status >= 500) f.set(V::transient, ErrorCode::no_usable_source, http_status_detail(status));
    else f.set(V::fatal, ErrorCode::invalid_address, http_status_detail(status));
    return false;
  };
  auto begin_plan = [&](int64_t total, ByteRanges done, bool ranged) {
    // Space is reserved only for a fresh download with a known positive length; a resumed file
    // already has its length.
    if (!saved_ && total > 0 && !file_->reserve(total)) {
      f.set(V::fatal, ErrorCode::write_file_failed, "cannot reserve space for the file");
      return false;
    }
    version_ = now;
    version_.length = total;
    ranged_ = ranged;
    plan_.reset(total, std::move(done));
    plan_ready_ = true;
    wake_.notify_all();  // the runner starts the other connections now
    // A ranged probe claims the segment at its start; a single stream claims the first segment.
    f.claim = ranged ? plan_.claim_at(f.start) : plan_.claim_next(0);
    if (!f.claim) {
      f.set(V::transient, ErrorCode::no_usable_source, "nothing to claim");
      return false;
    }
    f.buffer_offset = f.start;
    return true;
  };

  if (f.probe) {
    if (status == 206) {
      // A 206 answer must start at the asked byte and name the total.
      if (!range || !range->first || *range->first != f.start || !range->total) {
        f.set(V::transient, ErrorCode::no_usable_source, "unexpected Content-Range");
        return false;
      }
      if (saved_ && !may_resume(*saved_, url_, now)) {
        f.set(V::remote_changed, ErrorCode::none, "the remote file changed");
        f.discard = true;
        return false;
      }
      if (!begin_plan(*range->total, saved_ ? saved_->done : ByteRanges{}, true)) return false;
    } else if (status >= 200 && status < 300) {
      // The whole body from the first byte: the version we resume from is
      // gone, or the server ignores ranges and nothing can be resumed.
      if (saved_) {
        if (!may_resume(*saved_, url_, now)) {
          f.set(V::remote_changed, ErrorCode::none, "the remote file changed");
          f.discard = true;
          return false;
        }
        // The same version without ranges: the saved bytes count as discarded, and the download
        // restarts at byte 0 as one stream.
        discarded_ += saved_->done.total();
        saved_.reset();
        std::error_code ec;
        std::filesystem::remove(state_path(final_path_), ec);
      }
      f.start = 0;  // the body starts at the first byte whatever was asked
      f.request_end = open_end;
      if (!begin_plan(head.content_length.value_or(-1), {}, false)) return false;
    } else if (status == 416) {
      // From a start above zero, a 416 means the asked range lies past the end; from zero with
      // total 0, the file is empty and the plan completes at length 0.
      if (f.start > 0) {
        f.set(V::remote_changed, ErrorCode::none, "the remote file shrank");
        f.discard = true;
      } else if (range && range->total == 0) {
        version_ = now;
        ranged_ = false;
        plan_.reset(0, {});
        plan_ready_ = true;
        f.claim_done = true;
      } else {
        f.set(V::fatal, ErrorCode::no_usable_source, http_status_detail(status));
      }
      return false;
    } else {
      return reject_status();
    }
  } else {
    // If-Range did not match or the range was ignored; discard stays false, so the next probe
    // decides whether the file changed.
    if (status == 200 || status == 416) {
      f.set(V::remote_changed, ErrorCode::none, "the server answered a range with the whole file");
      return false;
    }
    if (status != 206) return reject_status();
    // Empty validators on either side are not compared, but the total must always match.
    if (!range || !range->total || *range->total != version_.length ||
        (!head.etag.empty() && !version_.etag.empty() && head.etag != version_.etag) ||
        (!head.last_modified.empty() && !version_.last_modified.empty() &&
         head.last_modified != version_.last_modified)) {
      f.set(V::remote_changed, ErrorCode::none, "the remote file changed");
      f.discard = true;
      return false;
    }
    if (range->first != f.start || range->last != f.request_end - 1) {
      f.set(V::transient, ErrorCode::no_usable_source, "unexpected Content-Range");
      return false;
    }
  }
  // A stop_pending status is kept so a stop is not undone.
  status_ = stop_requested_ ? status_ : TaskStatus::downloading;
  ++active_;
  f.counted_active = true;
  return true;
}

// Writes only the part inside the claim's current end, which can move down while bytes arrive.
// With offset 1000, 500 buffered and end 1200, it writes 200, discards 300 and marks the claim
// done.
bool DownloadTask::flush_buffer(Worker& worker, Fetch& f) {
  if (f.buffered == 0 || !f.claim) return true;
  int64_t end = 0;
  {
    std::lock_guard lock(mutex_);
    end = plan_.claim(*f.claim).end;
  }
  const int64_t usable = std::clamp<int64_t>(end - f.buffer_offset, 0, static_cast<int64_t>(f.buffered));
  if (usable > 0 && !file_->write_at(f.buffer_offset, worker.buffer.data(), static_cast<size_t>(usable))) {
    f.set(Fetch::Verdict::fatal, ErrorCode::write_file_failed, "cannot write to the partial file");
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    plan_.advance(*f.claim, usable);
  }
  pending_ -= static_cast<int64_t>(f.buffered);
  discarded_ += static_cast<int64_t>(f.buffered) - usable;
  f.buffer_offset += usable;
  f.buffered = 0;
  if (usable > 0) f.progressed = true;
  if (f.buffer_offset >= end) f.claim_done = true;
  return true;
}

void DownloadTask::fail_session(ErrorCode code, const std::string& detail) {
  std::lock_guard lock(mutex_);
  // The first error of a session wins; later ones only end it.
  if (session_error_ == ErrorCode::none) {
    session_error_ = code;
    session_detail_ = detail;
  }
  end_session();
}

void DownloadTask::mark_remote_changed(bool discard) {
  std::lock_guard lock(mutex_);
  remote_changed_ = true;
  // Once any worker proves a change, the whole session's bytes are dropped.
  discard_ = discard_ || discard;
  end_session();
}

// Callers hold mutex_.
void DownloadTask::end_session() {
  session_ending_ = true;
  for (auto& w : workers_) w->client->interrupt();
  wake_.notify_all();
}

void DownloadTask::watch_workers(Clock::time_point now) {
  const auto limit = std::chrono::duration_cast<Clock::duration>(options_.stall_timeout).count();
  std::lock_guard lock(mutex_);
  for (auto& w : workers_) {
    if (w->in_transfer && !w->busy_locally && !w->stalled &&
        now.time_since_epoch().count() - w->last_activity > limit) {
      w->stalled = true;
      w->client->interrupt();
    }
  }
}

bool DownloadTask::sleep_unless_stopped(Clock::duration delay) {
  std::unique_lock lock(mutex_);
  // Returns true after the full delay and false when the session ends; an already ending session
  // returns without waiting.
  return !wake_.wait_for(lock, delay, [&] { return session_ending_.load(); });
}

std::optional<ResumeState> DownloadTask::save_state() {
  ResumeState state;
  {
    std::lock_guard lock(mutex_);
    // Only a ranged download with a plan and an open file gets a state file, since a single stream
    // cannot resume.
    if (!plan_ready_ || !ranged_ || !file_) return std::nullopt;
    state.url = url_;
    state.remote = version_;
    state.done = plan_.done();
  }
  // The data first: the state must never vouch for bytes not yet on disk.
  if (file_->flush()) write_file_atomically(state_path(final_path_), serialize_resume_state(state));
  return state;
}

ErrorCode DownloadTask::finish() {
  int64_t total = 0;
  {
    std::lock_guard lock(mutex_);
    total = plan_.total();
  }
  if (!file_->flush()) {
    session_detail_ = "cannot flush the partial file";
    return ErrorCode::write_file_failed;
  }
  // Compares the file's size with the plan's total: a 1,000-byte plan needs a 1,000-byte file.
  if (file_->size() != total) {
    session_detail_ = "the partial file has the wrong length";
    return ErrorCode::file_check_failed;
  }
  {
    std::lock_guard lock(mutex_);
    // The handle is closed before the rename.
    file_.reset();
  }
  if (!replace_file(partial_path(final_path_), final_path_)) {
    session_detail_ = "cannot rename the partial file";
    return ErrorCode::rename_failed;
  }
  std::error_code ec;
  // The state file goes only after the rename, so a crash in between is resumed by execute's
  // complete-state path.
  std::filesystem::remove(state_path(final_path_), ec);
  return ErrorCode::none;
}

}  // namespace xldl
