#pragma once
// Binds the program's handlers to (control, event) in the window templates.
// Handlers keep their natural signatures; `handler<F>()` adapts each to the
// one shape the dispatcher calls.
#include <cstdint>
#include <span>
#include <type_traits>

#include "app/app.h"
#include "platform/ui_types.h"

namespace korvane::app {

using Handler = std::int32_t (*)(App& app, ui::EventArgs args);

struct EventBinding {
  ui::Control control;
  ui::Event event;
  Handler handler;
};

// The dispatcher's result of `call`: its value, or 0 when it returns nothing.
template <typename Call>
std::int32_t handler_result(Call call) {
  if constexpr (std::is_void_v<std::invoke_result_t<Call>>) {
    call();
    return 0;
  } else {
    return static_cast<std::int32_t>(call());
  }
}

// F takes the App and, when it asks for them, the event's first or both numbers.
template <auto F>
constexpr Handler handler() {
  return [](App& app, ui::EventArgs args) -> std::int32_t {
    if constexpr (std::is_invocable_v<decltype(F), App&, std::int32_t, std::int32_t>) {
      return handler_result([&] { return F(app, args.a, args.b); });
    } else if constexpr (std::is_invocable_v<decltype(F), App&, std::int32_t>) {
      return handler_result([&] { return F(app, args.a); });
    } else {
      return handler_result([&] { return F(app); });
    }
  };
}

// A handler bound to an event whose action the program leaves empty.
constexpr Handler no_action = [](App&, ui::EventArgs) -> std::int32_t { return 0; };

// Runs the handler bound to (control, event); 0 when none is bound. A
// `may_close` with nothing bound lets the window close.
std::int32_t dispatch_event(App& app, std::span<const EventBinding> bindings, ui::Control control, ui::Event event,
                            ui::EventArgs args);

}  // namespace korvane::app
