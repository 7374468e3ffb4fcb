#pragma once
// The balloon tip: a tracking tooltip in balloon style, shown at a point of
// its window with the text the program gives it.
#include <windows.h>

#include <string_view>

namespace korvane::win32::kit {

class BalloonTip {
 public:
  BalloonTip() = default;
  ~BalloonTip();
  BalloonTip(const BalloonTip&) = delete;
  BalloonTip& operator=(const BalloonTip&) = delete;

  // Shows `text` pointing at `point` of `owner`'s client area.
  void show(HWND owner, POINT point, std::string_view text);
  void hide();

 private:
  HWND tip_ = nullptr;
  HWND owner_ = nullptr;
};

}  // namespace korvane::win32::kit
