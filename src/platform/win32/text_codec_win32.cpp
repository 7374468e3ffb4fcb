#include "platform/win32/text_codec_win32.h"

#include <windows.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {
namespace {

constexpr UINT kGbk = 936;

// `code_page` bytes to UTF-16: strictly first, so that a failure is reported,
// then leniently (stray bytes become the code page's default character).
bool to_utf16(UINT code_page, std::string_view bytes, std::wstring& wide) {
  wide.clear();
  if (bytes.empty()) return true;
  const int size = static_cast<int>(bytes.size());
  for (DWORD flags : {static_cast<DWORD>(MB_ERR_INVALID_CHARS), DWORD{0}}) {
    const int length = MultiByteToWideChar(code_page, flags, bytes.data(), size, nullptr, 0);
    if (length <= 0) continue;
    wide.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(code_page, flags, bytes.data(), size, wide.data(), length);
    return flags != 0;
  }
  return false;
}

}  // namespace

bool Win32TextCodec::gbk_to_utf8(std::string_view gbk, std::string& out) const {
  if (platform::passes_as_ascii(gbk, out)) return true;
  std::wstring wide;
  const bool exact = to_utf16(kGbk, gbk, wide);
  out = to_utf8(wide);
  return exact;
}

bool Win32TextCodec::utf8_to_gbk(std::string_view utf8, std::string& out) const {
  if (platform::passes_as_ascii(utf8, out)) return true;
  out.clear();
  std::wstring wide;
  bool exact = to_utf16(CP_UTF8, utf8, wide);
  if (wide.empty()) return exact;
  const int size = static_cast<int>(wide.size());
  BOOL used_default = FALSE;
  const int length = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, "?", &used_default);
  // Nothing for a non-empty text is a failure (no code page 936 on this
  // system, for one), never an empty conversion.
  if (length <= 0) return false;
  out.resize(static_cast<std::size_t>(length));
  if (WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), length, "?", &used_default) !=
      length) {
    out.clear();
    return false;
  }
  return exact && !used_default;
}

}  // namespace korvane::win32
