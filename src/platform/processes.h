#pragma once
// Child processes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace korvane::platform {

class Processes {
 public:
  virtual ~Processes() = default;

  // Starts `command_line` (a program name without a folder is looked up the
  // way Windows does: the program's own folder first) with its window hidden
  // and waits until it ends, calling `while_waiting` whenever window messages
  // arrive. The exit code; nullopt when the process could not be started.
  virtual std::optional<std::uint32_t> run_hidden_and_wait(const std::string& command_line,
                                                           const std::function<void()>& while_waiting) = 0;
};

}  // namespace korvane::platform
