#pragma once
// The program's start, its global state's life, and its exit routine.
#include <cstdint>
#include <string>

#include "app/app.h"
#include "app/handler_binding.h"

namespace korvane::app {

// Runs the program on the window thread: builds the state, registers the
// exit routine, shows MainWindow and runs the message loop. Returns 0 when
// the last window has gone; the caller then ends the program in order.
std::int32_t start_program(App& app);

void init_globals(App& app);
void release_globals(App& app);
void init_boot_entry_title(App& app);

// The plain text of one of the build's stored texts, with the build's key;
// waiting window messages run between its bytes.
std::string unscramble_stored_text(App& app, const char* stored);

// Sends an event of MainWindow or a dialog to its bound handler.
ui::EventSink event_sink_for(App& app, std::span<const EventBinding> bindings);

}  // namespace korvane::app
