#pragma once
// Saves a window as the screen shows it into $KORVANE_SHOTS as a PNG, for a
// person to look at, and says whether the picture holds anything at all.
// tests/wine/lib.sh maps the shots folder, a host path, to S:. Also: dropping
// the quits a test's closed windows leave behind.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/kit/gdiplus.h"

namespace korvane::win32::testing_support {

struct Shot {
  int width = 0, height = 0;
  int distinct_rows = 0;  // rows that differ from the row above: 0 means a blank picture
};

inline bool png_encoder(CLSID* clsid) {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  std::vector<BYTE> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, codecs);
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(codecs[i].MimeType) == L"image/png") {
      *clsid = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

// Removes the quits that are waiting. The close of a test's last window posts
// one, which would end the next test's modal loop or message loop at once.
inline void drop_quit() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

inline Shot save_window_shot(HWND hwnd, const std::wstring& name) {
  const wchar_t* folder = _wgetenv(L"KORVANE_SHOTS");
  const std::wstring base = !folder || !*folder ? L"." : folder[0] == L'/' ? L"S:" : folder;
  const std::wstring path = base + L"\\" + name + L".png";
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  RECT r{};
  GetWindowRect(hwnd, &r);
  Shot shot{r.right - r.left, r.bottom - r.top};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, shot.width, shot.height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, shot.width, shot.height, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);
  {
    Gdiplus::Bitmap image(bitmap, nullptr);
    CLSID png{};
    if (png_encoder(&png)) image.Save(path.c_str(), &png, nullptr);
    Gdiplus::Color above, here;
    for (int y = 1; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; x += 7) {
        image.GetPixel(x, y - 1, &above);
        image.GetPixel(x, y, &here);
        if (above.GetValue() != here.GetValue()) {
          ++shot.distinct_rows;
          break;
        }
      }
    }
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return shot;
}

}  // namespace korvane::win32::testing_support
