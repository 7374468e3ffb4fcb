/*
 * Creates the tooltip window on the first show, and again whenever the owner changes, registering
 * one tracking tool for that owner. Each show then updates the text, moves the tip to the point in
 * screen coordinates and turns tracking on. hide turns tracking off but keeps the window.
 */
#include "platform/win32/kit/balloon_tip.h"

#include <commctrl.h>

#include <string>

#include "platform/win32/utf.h"

namespace korvane::win32::kit {

BalloonTip::~BalloonTip() {
  if (tip_) DestroyWindow(tip_);
}

void BalloonTip::show(HWND owner, POINT point, std::string_view text) {
  if (!tip_ || owner_ != owner) {
    if (tip_) DestroyWindow(tip_);
    owner_ = owner;
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_BALLOON | TTS_NOPREFIX, 0, 0, 0, 0,
                           owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    // When creation fails the call shows nothing and tip_ stays null, so the next show tries
    // again.
    if (!tip_) return;
    TTTOOLINFOW tool{sizeof tool};
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = owner;
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Setting a maximum width lets long text wrap onto several lines.
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 320);
  }
  // The wide text only needs to live until TTM_UPDATETIPTEXTW returns, which SendMessageW waits
  // for.
  std::wstring wide = to_wide(text);
  TTTOOLINFOW tool{sizeof tool};
  tool.hwnd = owner;
  tool.lpszText = wide.data();
  SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  // TTM_TRACKPOSITION takes screen coordinates.
  ClientToScreen(owner, &point);
  SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(point.x, point.y));
  SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void BalloonTip::hide() {
  if (!tip_) return;
  TTTOOLINFOW tool{sizeof tool};
  tool.hwnd = owner_;
  SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace korvane::win32::kit
