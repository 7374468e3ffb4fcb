/*
 * Declares the Windows implementation of the platform process interface: it runs a hidden program
 * to its exit code, or runs a console program and captures its output.
 */
#pragma once
#include "platform/processes.h"

namespace korvane::win32 {

class Win32Processes : public platform::Processes {
 public:
  std::optional<std::uint32_t> run_hidden_and_wait(const std::string& command_line,
                                                   const std::function<void()>& while_waiting) override;
  std::string run_console_capture(const std::string& command_line,
                                  const std::function<void()>& while_waiting) override;
};

}  // namespace korvane::win32
