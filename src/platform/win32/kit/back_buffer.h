#pragma once
// A window's back buffer: a memory DC holding a bitmap of the client area's
// size, kept from one paint to the next and made anew only when that size
// changes (the windows are not resizable; a minimised one paints at 0 x 0).
#include <windows.h>

namespace korvane::win32::kit {

class BackBuffer {
 public:
  BackBuffer() = default;
  ~BackBuffer() { release(); }
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  // The buffer's DC for a client area of `size` shown through `screen`.
  HDC dc(HDC screen, SIZE size) {
    if (!dc_ || size.cx != size_.cx || size.cy != size_.cy) {
      release();
      dc_ = CreateCompatibleDC(screen);
      bitmap_ = CreateCompatibleBitmap(screen, size.cx, size.cy);
      old_ = SelectObject(dc_, bitmap_);
      size_ = size;
    }
    return dc_;
  }

 private:
  void release() {
    if (!dc_) return;
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    dc_ = nullptr;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  SIZE size_{};
};

}  // namespace korvane::win32::kit
