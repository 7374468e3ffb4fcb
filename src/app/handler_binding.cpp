/*
 * Looks the (control, event) pair up in the binding table by a linear scan; the first match wins,
 * so a later duplicate entry never runs.
 */
#include "app/handler_binding.h"

namespace korvane::app {

std::int32_t dispatch_event(App& app, std::span<const EventBinding> bindings, ui::Control control, ui::Event event,
                            ui::EventArgs args) {
  for (const EventBinding& binding : bindings) {
    if (binding.control == control && binding.event == event) return binding.handler(app, args);
  }
  return event == ui::Event::may_close ? 1 : 0;
}

}  // namespace korvane::app
