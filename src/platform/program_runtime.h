#pragma once
// The process around the program: its exit routines and its two ways to end.
#include <functional>
#include <string>

namespace korvane::platform {

class ProgramRuntime {
 public:
  virtual ~ProgramRuntime() = default;

  // Adds a routine to run once, on the window thread, at an orderly end.
  // Registering the same routine again does nothing.
  virtual void register_exit_routine(void (*routine)(void* context), void* context) = 0;

  // Runs the exit routines that have not run yet, then ends the process with `code`.
  [[noreturn]] virtual void end_program(int code) = 0;

  // Shows the box "运行时出错!" (caption "错误") with `detail`, then ends the
  // process with code -1 without running any exit routine.
  [[noreturn]] virtual void fatal_error(const std::string& detail) = 0;
};

}  // namespace korvane::platform
