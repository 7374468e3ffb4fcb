/*
 * Declares the Windows program runtime. Exit routines collect in routines_; end_program runs them
 * before the process ends, and fatal_error discards them before it shows its error box.
 */
#pragma once
#include "platform/exit_routine_list.h"
#include "platform/program_runtime.h"

namespace korvane::win32 {

class Win32ProgramRuntime : public platform::ProgramRuntime {
 public:
  void register_exit_routine(void (*routine)(void*), void* context) override { routines_.add(routine, context); }
  [[noreturn]] void end_program(int code) override;
  [[noreturn]] void fatal_error(const std::string& detail) override;

 private:
  platform::ExitRoutineList routines_;
};

}  // namespace korvane::win32
