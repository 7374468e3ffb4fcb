#include "engine.h"

#include <atomic>
#include <system_error>

namespace xldl {
namespace {
std::atomic<int32_t> next_task_id{1};
}

Engine::Engine(const EngineOptions& options, std::unique_ptr<HttpTransport> transport)
    : options_(options), transport_(std::move(transport)) {}

Engine::~Engine() {
  std::map<int32_t, std::shared_ptr<DownloadTask>> tasks;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(tasks_);
  }
  // Ask every task first so that they wind down together.
  for (auto& [id, task] : tasks) task->stop(false);
  for (auto& [id, task] : tasks) task->join();
}

int32_t Engine::create_task(TaskSpec spec) {
  auto task = std::make_shared<DownloadTask>(std::move(spec), options_, *transport_, limiter_);
  const int32_t id = next_task_id++;
  std::lock_guard lock(mutex_);
  tasks_[id] = std::move(task);
  return id;
}

std::shared_ptr<DownloadTask> Engine::find(int32_t id) const {
  std::lock_guard lock(mutex_);
  const auto it = tasks_.find(id);
  return it == tasks_.end() ? nullptr : it->second;
}

bool Engine::start(int32_t id) {
  // A stop still winding down is waited for here, so that the other entries
  // are not kept waiting on mutex_ meanwhile.
  if (const auto task = find(id)) task->wait_for_stop();
  std::lock_guard lock(mutex_);
  const auto it = tasks_.find(id);
  if (it == tasks_.end()) return false;
  for (const auto& [other_id, other] : tasks_) {
    if (other_id != id && other->running() && other->final_path() == it->second->final_path()) {
      it->second->refuse(ErrorCode::create_file_failed, "another task is downloading to this file");
      return false;
    }
  }
  return it->second->start();
}

bool Engine::remove(int32_t id) {
  std::shared_ptr<DownloadTask> task;
  {
    std::lock_guard lock(mutex_);
    const auto it = tasks_.find(id);
    if (it == tasks_.end()) return false;
    task = std::move(it->second);
    tasks_.erase(it);
  }
  task->stop(false);
  task->join();
  return true;
}

bool Engine::delete_temp_files(const std::filesystem::path& final_path) {
  // Held to the end: a task started meanwhile would lose its files.
  std::lock_guard lock(mutex_);
  for (const auto& [id, task] : tasks_)
    if (task->running() && task->final_path() == final_path) return false;
  std::error_code ec1, ec2;
  std::filesystem::remove(partial_path(final_path), ec1);
  std::filesystem::remove(state_path(final_path), ec2);
  return !ec1 && !ec2;
}

}  // namespace xldl
