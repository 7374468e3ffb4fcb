#pragma once
#include "platform/text_codec.h"

namespace korvane::win32 {

// GBK through Windows' own code page 936 tables.
class Win32TextCodec : public platform::TextCodec {
 public:
  bool gbk_to_utf8(std::string_view gbk, std::string& out) const override;
  bool utf8_to_gbk(std::string_view utf8, std::string& out) const override;
};

}  // namespace korvane::win32
