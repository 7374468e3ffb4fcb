#pragma once
// Painting of the windowless controls and of the skinned window's face into
// the window's back buffer.
#include <windows.h>

#include <string_view>

#include "platform/win32/kit/control_view.h"
#include "platform/win32/kit/skin.h"

namespace korvane::win32::kit {

struct Canvas {
  HDC dc;
  Skin& skin;
};

// Caption buttons of a skinned window: 1 minimise, 2 close.
RECT caption_button_rect(int window_width, int button);
// The caption button under `point`, or 0.
int caption_button_at(int window_width, POINT point);

// The skinned window's background picture, title and caption buttons.
// `hot_button` and `pressed_button` are 0 or a caption button.
void paint_window_face(Canvas& canvas, const ControlView& face, std::string_view title, int window_width,
                       int hot_button, int pressed_button);

// A plain dialog's face.
void paint_dialog_face(Canvas& canvas, RECT client);

// Any windowless control; kinds that have no face of their own paint nothing.
void paint_control(Canvas& canvas, const ControlView& view);

// True for kinds that respond to the mouse.
bool takes_clicks(ui::ControlKind kind);

}  // namespace korvane::win32::kit
