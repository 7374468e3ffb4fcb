/*
 * Draws each windowless control kind and the skinned window's face into the canvas DC with GDI+
 * shapes, skin pictures and draw_text. paint_control switches on the template kind and hands off
 * to small painters; those that draw shapes or scale pictures build their own Graphics on the DC
 * and set anti-aliasing, half-pixel offset and bicubic scaling through smooth. Caption buttons are
 * laid out only by caption_button_rect, which both painting and hit-testing call, so the two
 * agree. Kinds without a case paint nothing.
 */
#include "platform/win32/kit/paint.h"

#include "platform/win32/kit/gdiplus.h"

#include <algorithm>

namespace korvane::win32::kit {
namespace {

using ui::ControlKind;

const Gdiplus::Color kBlue(255, 24, 119, 222);
const Gdiplus::Color kBlueLight(255, 72, 160, 250);
const Gdiplus::Color kTrack(255, 226, 234, 245);
const Gdiplus::Color kBorder(255, 176, 190, 208);
constexpr COLORREF kWhiteText = RGB(255, 255, 255);
constexpr int kCaptionButtonSize = 30;
constexpr int kTallLabel = 30;

Gdiplus::Rect to_rect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// The radius is capped at half the width and the height, so a radius of r.Height / 2 makes a pill;
// a zero or negative diameter falls back to a plain rectangle. The four quarter arcs run clockwise
// from the top-left corner and CloseFigure joins them with straight edges.
void rounded_path(Gdiplus::GraphicsPath& path, Gdiplus::RectF r, float radius) {
  radius = std::min({radius, r.Width / 2, r.Height / 2});
  const float d = radius * 2;
  if (d <= 0) {
    path.AddRectangle(r);
    return;
  }
  path.AddArc(r.X, r.Y, d, d, 180, 90);
  path.AddArc(r.X + r.Width - d, r.Y, d, d, 270, 90);
  path.AddArc(r.X + r.Width - d, r.Y + r.Height - d, d, d, 0, 90);
  path.AddArc(r.X, r.Y + r.Height - d, d, d, 90, 90);
  path.CloseFigure();
}

void fill_rounded(Gdiplus::Graphics& g, const Gdiplus::Brush& brush, Gdiplus::RectF r, float radius) {
  Gdiplus::GraphicsPath path;
  rounded_path(path, r, radius);
  g.FillPath(&brush, &path);
}

Gdiplus::RectF to_rectf(const RECT& r) {
  return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - r.left),
          static_cast<float>(r.bottom - r.top)};
}

void smooth(Gdiplus::Graphics& g) {
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
}

void paint_picture(Canvas& canvas, const ControlView& view, std::string_view name, Look look) {
  const Picture* picture = canvas.skin.picture(name);
  if (!picture) return;
  Gdiplus::Graphics g(canvas.dc);
  smooth(g);
  picture->draw(g, to_rect(view.box), view.frame, look);
}

// The pressed picture is used when the button is held or selected and the template names one; the
// hot look applies only when not down, and disabled overrides both.
void paint_image_button(Canvas& canvas, const ControlView& view) {
  const bool down = view.selected || view.pressed;
  const char* name = down && view.tpl->pressed_picture ? view.tpl->pressed_picture : view.picture.c_str();
  const Look look = view.disabled ? Look::greyed : view.hot && !down ? Look::hot : Look::normal;
  paint_picture(canvas, view, name, look);
}

void paint_button(Canvas& canvas, const ControlView& view) {
  if (!view.picture.empty()) {
    // Unlike the image button, `selected` is not considered here, and the hot look can apply while
    // pressed.
    const char* name = view.pressed && view.tpl->pressed_picture ? view.tpl->pressed_picture : view.picture.c_str();
    paint_picture(canvas, view, name, view.disabled ? Look::greyed : view.hot ? Look::hot : Look::normal);
  } else {
    Gdiplus::Graphics g(canvas.dc);
    smooth(g);
    Gdiplus::RectF r = to_rectf(view.box);
    // The half-pixel inset keeps the anti-aliased edge inside the box.
    r.Inflate(-0.5f, -0.5f);
    const Gdiplus::Color top = view.disabled ? Gdiplus::Color(255, 190, 198, 210)
                               : view.pressed ? Gdiplus::Color(255, 18, 96, 186)
                               : view.hot     ? kBlueLight
                                              : Gdiplus::Color(255, 52, 146, 238);
    const Gdiplus::Color bottom = view.disabled ? Gdiplus::Color(255, 170, 178, 190) : kBlue;
    Gdiplus::LinearGradientBrush brush(r, top, bottom, Gdiplus::LinearGradientModeVertical);
    fill_rounded(g, brush, r, 5);
  }
  // The white caption is drawn over either face, picture or gradient.
  draw_text(canvas.dc, view.caption, view.box, canvas.skin.font(view.tpl->font), kWhiteText, DT_CENTER);
}

void paint_choice_box(Canvas& canvas, const ControlView& view) {
  const int size = 16;
  // The 16-pixel box is centred vertically in the control; the caption starts 8 pixels to its
  // right.
  const int top = view.box.top + (view.box.bottom - view.box.top - size) / 2;
  {
    Gdiplus::Graphics g(canvas.dc);
    smooth(g);
    Gdiplus::RectF r(static_cast<float>(view.box.left) + 1, static_cast<float>(top), size, size);
    if (view.ticked) {
      Gdiplus::SolidBrush fill(view.disabled ? kBorder : kBlue);
      fill_rounded(g, fill, r, 3);
      Gdiplus::Pen tick(Gdiplus::Color(255, 255, 255, 255), 2.2f);
      tick.SetLineJoin(Gdiplus::LineJoinRound);
      // The three points, in the box's own coordinates, make the tick.
      const Gdiplus::PointF points[] = {{r.X + 3.8f, r.Y + 8.2f}, {r.X + 6.8f, r.Y + 11.2f}, {r.X + 12.3f, r.Y + 4.8f}};
      g.DrawLines(&tick, points, 3);
    } else {
      Gdiplus::SolidBrush fill(Gdiplus::Color(255, 255, 255, 255));
      fill_rounded(g, fill, r, 3);
      Gdiplus::GraphicsPath path;
      rounded_path(path, r, 3);
      Gdiplus::Pen border(view.hot ? kBlue : kBorder, 1.2f);
      g.DrawPath(&border, &path);
    }
  }
  RECT text = view.box;
  text.left += size + 8;
  draw_text(canvas.dc, view.caption, text, canvas.skin.font(view.tpl->font), view.colour, DT_LEFT);
}

void paint_progress(Canvas& canvas, const ControlView& view, bool rounded) {
  Gdiplus::Graphics g(canvas.dc);
  smooth(g);
  const Gdiplus::RectF r = to_rectf(view.box);
  const float radius = rounded ? r.Height / 2 : 2;
  Gdiplus::SolidBrush track(kTrack);
  fill_rounded(g, track, r, radius);
  // `position` is clamped to 0..100 and taken as a percentage. Any nonzero progress fills at least
  // the smaller of width and height, so the fill is never narrower than the rounded ends, e.g. 2%
  // of a 200 by 10 bar would be 4 wide and is drawn 10 wide.
  const float done = static_cast<float>(std::clamp<std::int64_t>(view.position, 0, 100)) / 100.0f;
  if (done > 0) {
    Gdiplus::RectF fill = r;
    fill.Width = std::max(r.Width * done, std::min(r.Width, r.Height));
    // The gradient spans the whole track rather than the fill, so a point's colour stays the same
    // as the bar grows.
    Gdiplus::LinearGradientBrush brush(r, kBlueLight, kBlue, Gdiplus::LinearGradientModeHorizontal);
    fill_rounded(g, brush, fill, radius);
  }
  // Only the square-cornered bar gets a border.
  if (!rounded) {
    Gdiplus::GraphicsPath path;
    rounded_path(path, r, radius);
    Gdiplus::Pen border(kBorder, 1);
    g.DrawPath(&border, &path);
  }
}

}  // namespace

// Button 2 sits 6 pixels from the right edge and button 1 one button width plus 2 to its left;
// both are 30 square and 4 from the top. E.g. width 400: button 2 spans 364..394, button 1 spans
// 332..362.
RECT caption_button_rect(int window_width, int button) {
  const int right = window_width - 6 - (button == 1 ? kCaptionButtonSize + 2 : 0);
  return RECT{right - kCaptionButtonSize, 4, right, 4 + kCaptionButtonSize};
}

// Tests the same rects that are painted; a point on neither button gives 0.
int caption_button_at(int window_width, POINT point) {
  for (int button : {1, 2}) {
    const RECT r = caption_button_rect(window_width, button);
    if (PtInRect(&r, point)) return button;
  }
  return 0;
}

void paint_window_face(Canvas& canvas, const ControlView& face, std::string_view title, int window_width,
                       int hot_button, int pressed_button) {
  // The background is drawn at its own size from the top-left corner, not stretched to the window.
  if (const Picture* background = canvas.skin.picture(face.picture)) {
    Gdiplus::Graphics g(canvas.dc);
    background->draw(g, {0, 0, background->width(), background->height()});
  }
  // The title box ends 90 pixels from the right, left of button 1, which starts 68 from the right.
  RECT title_box{14, 6, window_width - 90, 34};
  draw_text(canvas.dc, title, title_box, canvas.skin.font({"微软雅黑", 13}), RGB(225, 236, 250), DT_LEFT);

  Gdiplus::Graphics g(canvas.dc);
  smooth(g);
  for (int button : {1, 2}) {
    const RECT r = caption_button_rect(window_width, button);
    // Button 1 gets a white wash, stronger when pressed (alpha 90 against 50); button 2 gets a red
    // fill, opaque when pressed and alpha 220 when only hot.
    if (button == hot_button || button == pressed_button) {
      const BYTE alpha = button == pressed_button ? 90 : 50;
      Gdiplus::SolidBrush highlight(button == 2 ? Gdiplus::Color(button == pressed_button ? 255 : 220, 232, 64, 58)
                                                : Gdiplus::Color(alpha, 255, 255, 255));
      fill_rounded(g, highlight, to_rectf(r), 4);
    }
    // The glyphs are drawn whether or not the button is hot, over any highlight.
    if (const Picture* glyph = canvas.skin.picture(button == 1 ? "caption_minimise.png" : "caption_close.png"))
      glyph->draw(g, to_rect(r));
  }
}

void paint_dialog_face(Canvas& canvas, RECT client) { FillRect(canvas.dc, &client, GetSysColorBrush(COLOR_BTNFACE)); }

void paint_control(Canvas& canvas, const ControlView& view) {
  switch (view.tpl->kind) {
    case ControlKind::PictureEx:
    case ControlKind::PictureBox:
      paint_picture(canvas, view, view.picture, view.disabled ? Look::greyed : Look::normal);
      break;
    case ControlKind::ImagebuttonEx:
      paint_image_button(canvas, view);
      break;
    case ControlKind::ButtonEx:
      paint_button(canvas, view);
      break;
    case ControlKind::ChoiceboxEx:
      paint_choice_box(canvas, view);
      break;
    case ControlKind::ProgressbarEx:
      paint_progress(canvas, view, true);
      break;
    case ControlKind::ProgressBar:
      paint_progress(canvas, view, false);
      break;
    case ControlKind::LabelEx:
      // A label of about one line is centred on its height; a taller one is
      // read from its top, like the text of the controls beside it.
      draw_text(canvas.dc, view.caption, view.box, canvas.skin.font(view.tpl->font), view.colour,
                DT_LEFT | DT_WORDBREAK, view.box.bottom - view.box.top < kTallLabel);
      break;
    case ControlKind::Label:
      // A plain label is wrapped and always read from the top of its box.
      draw_text(canvas.dc, view.caption, view.box, canvas.skin.font(view.tpl->font), view.colour,
                DT_LEFT | DT_WORDBREAK, false);
      break;
    case ControlKind::TransLabel:
      // A TransLabel is one unwrapped line centred vertically.
      draw_text(canvas.dc, view.caption, view.box, canvas.skin.font(view.tpl->font), view.colour, DT_LEFT);
      break;
    default:
      break;  // no face of its own, or a real child window
  }
}

// A list of its own, apart from paint_control's: plain labels and the list take clicks, while
// pictures and progress bars do not.
bool takes_clicks(ui::ControlKind kind) {
  switch (kind) {
    case ControlKind::ImagebuttonEx:
    case ControlKind::ButtonEx:
    case ControlKind::ChoiceboxEx:
    case ControlKind::LabelEx:
    case ControlKind::Label:
    case ControlKind::SuperlistboxEx:
      return true;
    default:
      return false;
  }
}

}  // namespace korvane::win32::kit
