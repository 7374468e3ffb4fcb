#pragma once
// Conversion between the program's UTF-8 and the GBK bytes (code page 936)
// that some files and peers fix: catalogue INI files, boot.ini, ghostwj.bat.
#include <algorithm>
#include <string>
#include <string_view>

namespace korvane::platform {

class TextCodec {
 public:
  virtual ~TextCodec() = default;

  // Converts the whole input into `out`. False when some sequence has no
  // counterpart (a stray byte, a character GBK lacks); `out` then still holds
  // the conversion with each such sequence replaced (U+FFFD in UTF-8, "?" in
  // GBK), so callers choose between refusing and a lenient reading.
  virtual bool gbk_to_utf8(std::string_view gbk, std::string& out) const = 0;
  virtual bool utf8_to_gbk(std::string_view utf8, std::string& out) const = 0;
};

// A text of ASCII characters only is its own GBK form as well as its own
// UTF-8 form, so it converts without code page 936, which a Windows without
// East Asian support lacks. True, with `out` set to it, for such a text.
inline bool passes_as_ascii(std::string_view text, std::string& out) {
  if (!std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return false;
  out.assign(text);
  return true;
}

}  // namespace korvane::platform
