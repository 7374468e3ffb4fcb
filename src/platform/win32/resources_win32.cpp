#include "platform/win32/resources_win32.h"

#include <windows.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {

std::string_view Win32Resources::resource(std::string_view name) const {
  HRSRC found = FindResourceW(nullptr, to_wide(name).c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  // Resources stay mapped for the life of the process.
  return {static_cast<const char*>(bytes), SizeofResource(nullptr, found)};
}

}  // namespace korvane::win32
