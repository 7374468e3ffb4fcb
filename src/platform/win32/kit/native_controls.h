#pragma once
// The dialogs' buttons, check boxes and edit boxes are real child windows:
// they bring focus, Tab and the keyboard with them.
#include <windows.h>

#include "platform/ui_types.h"

namespace korvane::win32::kit {

bool is_native(ui::ControlKind kind);

// Creates the child window of `control` inside `parent`; null for other kinds.
HWND create_native_control(HWND parent, const ui::ControlTemplate& control, HFONT font);

// Shows a property write on the child window.
void apply_native_property(HWND child, ui::ControlKind kind, ui::Property property, const ui::PropertyValue& value);

}  // namespace korvane::win32::kit
