/*
 * Shuts down in a fixed order: the current task first, then the engine, and only then the program.
 */
#include "engine/tray_exit.h"

namespace korvane::engine {

void exit_program(DownloadEngine& engine, std::int32_t current_task_id, platform::ProgramRuntime& program) {
  if (engine.stop_task(current_task_id) == 0) engine.force_stop_task(current_task_id);
  engine.uninit();
  program.end_program(0);
}

}  // namespace korvane::engine
