#pragma once
// Conversion between the program's UTF-8 and the GBK bytes (code page 936)
// that some files and peers fix: catalogue INI files, boot.ini, ghostwj.bat.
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

}  // namespace korvane::platform
