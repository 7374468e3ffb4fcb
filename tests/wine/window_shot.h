#pragma once
// Saves a window as the screen shows it into $KORVANE_SHOTS as a PNG, for a
// person to look at, and says whether the picture holds anything at all.
// tests/wine/lib.sh maps the shots folder, a host path, to S:. Also: dropping
// the quits a test's closed windows leave behind.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/kit/gdiplus.h"
#include "poll.h"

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

// The window's pixels as the screen shows them, once it has drawn itself
// afresh (a window of another thread draws before this returns).
struct Capture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // top row first
  friend bool operator==(const Capture&, const Capture&) = default;
};

inline Capture capture_window(HWND hwnd) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  RECT r{};
  GetWindowRect(hwnd, &r);
  Capture capture{r.right - r.left, r.bottom - r.top};
  if (capture.width <= 0 || capture.height <= 0) return {};
  capture.pixels.resize(static_cast<std::size_t>(capture.width) * capture.height);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, capture.width, capture.height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, capture.width, capture.height, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFO format{};
  format.bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER), .biWidth = capture.width, .biHeight = -capture.height,
                      .biPlanes = 1, .biBitCount = 32, .biCompression = BI_RGB};
  GetDIBits(memory, bitmap, 0, capture.height, capture.pixels.data(), &format, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return capture;
}

inline Shot save_capture(Capture& capture, const std::wstring& name) {
  const wchar_t* folder = _wgetenv(L"KORVANE_SHOTS");
  const std::wstring base = !folder || !*folder ? L"." : folder[0] == L'/' ? L"S:" : folder;
  const std::wstring path = base + L"\\" + name + L".png";
  Shot shot{capture.width, capture.height};
  if (capture.pixels.empty()) return shot;
  Gdiplus::Bitmap image(capture.width, capture.height, capture.width * 4, PixelFormat32bppRGB,
                        reinterpret_cast<BYTE*>(capture.pixels.data()));
  CLSID png{};
  if (png_encoder(&png)) image.Save(path.c_str(), &png, nullptr);
  for (int y = 1; y < capture.height; ++y) {
    const std::uint32_t* above = &capture.pixels[static_cast<std::size_t>(y - 1) * capture.width];
    const std::uint32_t* here = above + capture.width;
    for (int x = 0; x < capture.width; x += 7) {
      if ((above[x] & 0xFFFFFF) != (here[x] & 0xFFFFFF)) {
        ++shot.distinct_rows;
        break;
      }
    }
  }
  return shot;
}

inline Shot save_window_shot(HWND hwnd, const std::wstring& name) {
  Capture capture = capture_window(hwnd);
  return save_capture(capture, name);
}

// Saves the window once its drawing has come to rest: two captures 40 ms
// apart agree. Called on the window's own thread, nothing is dispatched in
// between, so an animation holds still too. After `seconds` without rest
// (something keeps changing it) the last capture is saved all the same.
inline Shot save_settled_window_shot(HWND hwnd, const std::wstring& name, int seconds = 20) {
  Capture last;
  poll([&] {
    Capture now = capture_window(hwnd);
    const bool at_rest = !now.pixels.empty() && now == last;
    last = std::move(now);
    return at_rest;
  }, seconds, [] { Sleep(40); });
  return save_capture(last, name);
}

}  // namespace korvane::win32::testing_support
