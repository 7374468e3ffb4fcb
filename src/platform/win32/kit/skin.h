#pragma once
// What every control paints with: the carried pictures, decoded once; fonts by
// the kit's name and size; and text drawing.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/ui_types.h"
#include "platform/win32/kit/picture.h"

namespace korvane::win32::kit {

// The font of controls whose template names none.
inline constexpr ui::FontSpec kDefaultFont{"宋体", 12};

class Skin {
 public:
  using ResourceReader = std::function<std::string_view(std::string_view name)>;
  explicit Skin(ResourceReader resources) : resources_(std::move(resources)) {}
  ~Skin();
  Skin(const Skin&) = delete;
  Skin& operator=(const Skin&) = delete;

  // The carried picture `name`; null when it is missing or cannot be decoded.
  const Picture* picture(std::string_view name);
  // Sizes are character heights in pixels.
  HFONT font(const ui::FontSpec& spec);

 private:
  ResourceReader resources_;
  std::map<std::string, std::unique_ptr<Picture>, std::less<>> pictures_;
  std::map<std::tuple<std::string, int, bool>, HFONT> fonts_;
};

// Draws UTF-8 `text` in `box`: one line centred vertically, or, with
// DT_WORDBREAK in `format`, wrapped lines, as a block centred vertically
// when `middle`.
void draw_text(HDC dc, std::string_view text, RECT box, HFONT font, COLORREF colour, UINT format, bool middle = true);

}  // namespace korvane::win32::kit
