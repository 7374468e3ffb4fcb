#pragma once
// The GBK codec over glibc's iconv (code page 936), for the native build.
#include "platform/text_codec.h"

namespace korvane::fakes {

class IconvTextCodec : public platform::TextCodec {
 public:
  bool gbk_to_utf8(std::string_view gbk, std::string& out) const override;
  bool utf8_to_gbk(std::string_view utf8, std::string& out) const override;

  // As on a system without code page 936: every conversion of a text that
  // is not plain ASCII fails and gives nothing.
  bool without_gbk = false;
};

}  // namespace korvane::fakes
