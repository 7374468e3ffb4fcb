#pragma once
// One control as it is painted now: its template, its place in the window and
// the property values and mouse state that change its face.
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/ui_types.h"

namespace korvane::win32::kit {

struct ControlView {
  const ui::ControlTemplate* tpl = nullptr;
  RECT box{};  // in the window's client coordinates
  std::string caption;
  std::string picture;  // resource name of the picture shown now
  COLORREF colour = 0;
  bool disabled = false;
  bool selected = false;
  bool ticked = false;
  std::int64_t position = 0;  // progress, 0 to 100
  bool hot = false;           // under the mouse
  bool pressed = false;       // pressed and still under the mouse
  int frame = 0;              // animation frame of animated pictures
};

}  // namespace korvane::win32::kit
