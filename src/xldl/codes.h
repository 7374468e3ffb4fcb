// Task status and error codes as the engine's callers see them.
#pragma once

#include <cstdint>

namespace xldl {

enum class TaskStatus : int32_t {
  none = 0,           // no such item (never reported for a live task)
  error = 1,          // stopped on an error; error_code says which
  paused = 2,         // created or stopped; can be started (again)
  downloading = 3,
  complete = 4,       // every byte is on disk under the final name
  start_pending = 5,  // started, no answer from the server yet
  stop_pending = 6,   // stop asked for; connections are winding down
};

enum class ErrorCode : int32_t {
  none = 0,  // also "unknown error": only meaningful with TaskStatus::error
  create_file_failed = 1,
  write_file_failed = 2,
  read_file_failed = 3,
  rename_failed = 4,
  piece_check_failed = 5,
  file_check_failed = 6,
  delete_file_failed = 7,
  invalid_address = 10,
  unknown_proxy_type = 20,
  proxy_auth_failed = 21,
  no_usable_source = 30,
  task_timeout = 40,
  task_cancelled = 41,
  companion_crashed = 42,
  invalid_task_id = 43,
};

}  // namespace xldl
