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

  // Starts `command_line` hidden, with its standard output and error going
  // into one pipe and no standard input, and returns everything it wrote, as
  // written, once it has ended and the pipe is drained; each block read counts
  // up to its first zero byte. `while_waiting` runs after each pass, also
  // while the child is silent. Empty when the child cannot be started.
  virtual std::string run_console_capture(const std::string& command_line,
                                          const std::function<void()>& while_waiting) = 0;
};

}  // namespace korvane::platform
