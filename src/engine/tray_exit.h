#pragma once
// The tray menu's "退出程序": ends the program at once, whatever it is doing.
#include <cstdint>

#include "engine/download_engine.h"
#include "platform/program_runtime.h"

namespace korvane::engine {

// Stops the running task (force-stops it when the stop fails), shuts the
// engine down and ends the program with code 0; does not return. Our engine
// runs no companion process, so no process is ended by name: nothing but our
// own could be hit.
void exit_program(DownloadEngine& engine, std::int32_t current_task_id, platform::ProgramRuntime& program);

}  // namespace korvane::engine
