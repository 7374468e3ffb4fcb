#pragma once
#include <windows.h>

#include <functional>

namespace korvane::win32 {

// Waits until `handle` is signalled, calling `pump` whenever window messages
// arrive so that the windows stay responsive. A waiting quit means the last
// window has gone; it wakes every such wait at once, so from then on the wait
// is on `handle` alone rather than a spin, and the quit stays for the loop
// that owns it.
void wait_while_pumping(HANDLE handle, const std::function<void()>& pump);

}  // namespace korvane::win32
