#pragma once
// The ordered list of exit routines behind ProgramRuntime: each registered
// routine runs at most once, and a fatal error drops them all unrun.
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace korvane::platform {

class ExitRoutineList {
 public:
  using Routine = void (*)(void* context);

  void add(Routine routine, void* context) {
    std::lock_guard lock(mutex_);
    auto entry = std::make_pair(routine, context);
    if (std::find(routines_.begin(), routines_.end(), entry) == routines_.end()) routines_.push_back(entry);
  }

  // Runs and forgets every routine, in the order of registration.
  void run_all() {
    for (;;) {
      std::pair<Routine, void*> next;
      {
        std::lock_guard lock(mutex_);
        if (routines_.empty()) return;
        next = routines_.front();
        routines_.erase(routines_.begin());
      }
      next.first(next.second);
    }
  }

  void clear() {
    std::lock_guard lock(mutex_);
    routines_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<Routine, void*>> routines_;
};

}  // namespace korvane::platform
