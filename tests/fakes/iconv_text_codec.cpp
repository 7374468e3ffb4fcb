#include "fakes/iconv_text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace korvane::fakes {
namespace {

// Converts all of `in`; a sequence iconv refuses is replaced by `replacement`
// and skipped by one byte (or one UTF-8 character), as Windows' lenient
// conversions do. False when anything was replaced.
bool convert(const char* to, const char* from, std::string_view in, std::string& out, std::string_view replacement,
             bool skip_whole_utf8_character) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert code page 936");
  out.clear();
  bool exact = true;
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char buffer[4096];
  while (src_left > 0) {
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    const std::size_t result = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL (a sequence cut short at the end).
    exact = false;
    out += replacement;
    std::size_t skip = 1;
    if (skip_whole_utf8_character) {
      while (skip < src_left && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
    }
    src += skip;
    src_left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return exact;
}

}  // namespace

bool IconvTextCodec::gbk_to_utf8(std::string_view gbk, std::string& out) const {
  if (platform::passes_as_ascii(gbk, out)) return true;
  if (without_gbk) {
    out.clear();
    return false;
  }
  return convert("UTF-8", "CP936", gbk, out, "\xEF\xBF\xBD", false);
}

bool IconvTextCodec::utf8_to_gbk(std::string_view utf8, std::string& out) const {
  if (platform::passes_as_ascii(utf8, out)) return true;
  if (without_gbk) {
    out.clear();
    return false;
  }
  return convert("CP936", "UTF-8", utf8, out, "?", true);
}

}  // namespace korvane::fakes
