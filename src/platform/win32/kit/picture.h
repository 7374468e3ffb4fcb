#pragma once
// A decoded picture (PNG, JPEG, BMP, GIF; every frame of an animated GIF),
// kept as premultiplied 32-bit bitmaps so that it draws fast with its alpha.
#include "platform/win32/kit/gdiplus.h"

#include <memory>
#include <string_view>
#include <vector>

namespace korvane::win32::kit {

enum class Look { normal, hot, greyed };

class Picture {
 public:
  // Null when the bytes are not a picture GDI+ can read.
  static std::unique_ptr<Picture> decode(std::string_view bytes);

  int width() const { return width_; }
  int height() const { return height_; }
  int frame_count() const { return static_cast<int>(frames_.size()); }

  // Draws frame `frame` (taken modulo the frame count) stretched into `box`.
  void draw(Gdiplus::Graphics& graphics, const Gdiplus::Rect& box, int frame = 0, Look look = Look::normal) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::unique_ptr<Gdiplus::Bitmap>> frames_;
};

}  // namespace korvane::win32::kit
