/*
 * Builds Win32 BUTTON and EDIT child windows for the three native kinds from a control template,
 * and afterwards mirrors property writes onto them. create_native_control sets the font, the
 * enabled state and the initial tick right after creating the window; apply_native_property
 * carries later changes. In both, `disabled` on an edit box is shown as read-only rather than as a
 * disabled window.
 */
#include "platform/win32/kit/native_controls.h"

#include "platform/win32/utf.h"

namespace korvane::win32::kit {

bool is_native(ui::ControlKind kind) {
  return kind == ui::ControlKind::Button || kind == ui::ControlKind::CheckBox || kind == ui::ControlKind::EditBox;
}

HWND create_native_control(HWND parent, const ui::ControlTemplate& c, HFONT font) {
  if (!is_native(c.kind)) return nullptr;
  DWORD style = WS_CHILD | (c.visible ? WS_VISIBLE : 0) | (c.tab_stop ? WS_TABSTOP : 0);
  DWORD ex_style = 0;
  const wchar_t* window_class = L"BUTTON";
  switch (c.kind) {
    case ui::ControlKind::Button:
      style |= BS_PUSHBUTTON;
      break;
    case ui::ControlKind::CheckBox:
      style |= BS_AUTOCHECKBOX;
      break;
    default:
      // The edit box shows text the program writes; a disabled one is read-only
      // so that its text keeps the colour the program gives it.
      window_class = L"EDIT";
      style |= ES_AUTOHSCROLL | (c.disabled ? ES_READONLY : 0);
      ex_style = WS_EX_CLIENTEDGE;
      break;
  }
  // The control's id goes in the HMENU slot, which for a child window is its id, so the child's
  // notifications carry it. A null caption gives empty window text.
  HWND child = CreateWindowExW(ex_style, window_class, to_wide(c.caption ? c.caption : "").c_str(), style, c.left, c.top,
                               c.width, c.height, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.control.id)),
                               GetModuleHandleW(nullptr), nullptr);
  if (!child) return nullptr;
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Edit boxes were already made read-only through ES_READONLY, so only buttons and check boxes
  // are disabled here.
  if (c.kind != ui::ControlKind::EditBox && c.disabled) EnableWindow(child, FALSE);
  if (c.kind == ui::ControlKind::CheckBox && c.value) SendMessageW(child, BM_SETCHECK, BST_CHECKED, 0);
  return child;
}

void apply_native_property(HWND child, ui::ControlKind kind, ui::Property property, const ui::PropertyValue& value) {
  // A value that is not an integer counts as 0, so a visible, disabled or ticked write carrying
  // text hides, enables or unticks the child.
  const std::int64_t number = std::holds_alternative<std::int64_t>(value) ? std::get<std::int64_t>(value) : 0;
  switch (property) {
    case ui::Property::caption:
      if (std::holds_alternative<std::string>(value)) SetWindowTextW(child, to_wide(std::get<std::string>(value)).c_str());
      break;
    case ui::Property::visible:
      // SW_SHOWNA shows the child without activating it.
      ShowWindow(child, number ? SW_SHOWNA : SW_HIDE);
      break;
    case ui::Property::disabled:
      if (kind == ui::ControlKind::EditBox) SendMessageW(child, EM_SETREADONLY, number != 0, 0);
      else EnableWindow(child, number == 0);
      break;
    case ui::Property::ticked:
      if (kind == ui::ControlKind::CheckBox) SendMessageW(child, BM_SETCHECK, number ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case ui::Property::text_colour:
      // The colour value is not used here; the child is only invalidated with erase so that it
      // repaints.
      InvalidateRect(child, nullptr, TRUE);
      break;
    default:
      break;
  }
}

}  // namespace korvane::win32::kit
