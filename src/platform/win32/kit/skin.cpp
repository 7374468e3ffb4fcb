/*
 * Caches decoded pictures by name and GDI fonts by name, size and underline, so each is built once
 * for the skin's life; the skin owns both and deletes its fonts when destroyed. draw_text converts
 * UTF-8 to UTF-16 and draws with DrawTextW, as one centred line or as wrapped lines.
 */
#include "platform/win32/kit/skin.h"

#include "platform/win32/utf.h"

namespace korvane::win32::kit {

Skin::~Skin() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

const Picture* Skin::picture(std::string_view name) {
  if (name.empty()) return nullptr;
  auto it = pictures_.find(name);
  // A failed read or decode is cached as null too, so a missing name is looked up and decoded only
  // once.
  if (it == pictures_.end()) it = pictures_.emplace(std::string(name), Picture::decode(resources_(name))).first;
  return it->second.get();
}

HFONT Skin::font(const ui::FontSpec& spec) {
  // A spec without a name falls back wholly to the default font; a size of 0 or less takes the
  // default size but keeps the named face. The negative height passed to CreateFontW asks for that
  // character height.
  const ui::FontSpec& s = spec.name ? spec : kDefaultFont;
  const int size = s.size > 0 ? s.size : kDefaultFont.size;
  auto key = std::make_tuple(std::string(s.name), size, s.underline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  HFONT font = CreateFontW(-size, 0, 0, 0, FW_NORMAL, FALSE, s.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, to_wide(s.name).c_str());
  fonts_.emplace(std::move(key), font);
  return font;
}

void draw_text(HDC dc, std::string_view text, RECT box, HFONT font, COLORREF colour, UINT format, bool middle) {
  if (text.empty()) return;
  const std::wstring wide = to_wide(text);
  HGDIOBJ old_font = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  // DT_NOPREFIX draws & as itself.
  format |= DT_NOPREFIX;
  // Wrapped text with `middle` is measured with DT_CALCRECT and moved down by half the spare
  // height, e.g. 32-pixel text in a 60-pixel box starts 14 lower; wrapped text without `middle`
  // stays at the top.
  if ((format & DT_WORDBREAK) && middle) {
    // Measure the wrapped block, then centre it in the box.
    RECT measured = box;
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &measured, format | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    if (height < box.bottom - box.top) box.top += (box.bottom - box.top - height) / 2;
  } else if (!(format & DT_WORDBREAK)) {
    format |= DT_SINGLELINE | DT_VCENTER;
  }
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box, format);
  SelectObject(dc, old_font);
}

}  // namespace korvane::win32::kit
