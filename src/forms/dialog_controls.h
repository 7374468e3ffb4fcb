/*
 * Constexpr helpers build ControlTemplate rows, so a dialog's table is one call per control. Each
 * helper goes through plain, which sets control, name, kind, the Place rectangle and an optional
 * caption and leaves the other fields at their defaults. The helpers then set the one or two
 * fields that differ.
 */
#pragma once
// Rows of the dialogs' templates: the plain controls with their usual defaults
// (visible, enabled; buttons, check boxes and edit boxes are tab stops).
#include "platform/ui_types.h"

namespace korvane::forms::dialog_controls {

using ui::Control;
using ui::ControlKind;
using ui::ControlTemplate;

// The order is left, top, width, height, so {72, 102, 112, 24} starts at 72,102 and is 112 wide
// and 24 high.
struct Place {
  int left, top, width, height;
};

// caption defaults to the empty string, which picture boxes, bars and timers keep.
constexpr ControlTemplate plain(Control c, const char* name, ControlKind kind, Place p, const char* caption = "") {
  return {.control = c, .name = name, .kind = kind, .left = p.left, .top = p.top, .width = p.width,
          .height = p.height, .caption = caption};
}

constexpr ControlTemplate label(Control c, const char* name, Place p, const char* caption) {
  return plain(c, name, ControlKind::Label, p, caption);
}

constexpr ControlTemplate trans_label(Control c, const char* name, Place p, const char* caption) {
  return plain(c, name, ControlKind::TransLabel, p, caption);
}

constexpr ControlTemplate button(Control c, const char* name, Place p, const char* caption) {
  ControlTemplate t = plain(c, name, ControlKind::Button, p, caption);
  t.tab_stop = true;
  return t;
}

constexpr ControlTemplate check_box(Control c, const char* name, Place p, const char* caption) {
  ControlTemplate t = plain(c, name, ControlKind::CheckBox, p, caption);
  t.tab_stop = true;
  return t;
}

constexpr ControlTemplate picture_box(Control c, const char* name, Place p, const char* picture) {
  // The picture name goes into picture while caption stays empty.
  ControlTemplate t = plain(c, name, ControlKind::PictureBox, p);
  t.picture = picture;
  return t;
}

// A bar from 0 to 100 at 0.
constexpr ControlTemplate progress_bar(Control c, const char* name, Place p) {
  return plain(c, name, ControlKind::ProgressBar, p);
}

constexpr ControlTemplate timer(Control c, const char* name) {
  // A timer takes no room on the dialog, so its rectangle is all zero and it is hidden.
  ControlTemplate t = plain(c, name, ControlKind::Timer, {0, 0, 0, 0});
  t.visible = false;
  return t;
}

}  // namespace korvane::forms::dialog_controls
