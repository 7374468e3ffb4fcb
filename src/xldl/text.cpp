/*
 * Converts between UTF-16 and UTF-8, and moves UTF-16 text into and out of fixed-size fields that
 * end in a zero. read_terminated limits how far a caller's pointer is scanned. to_utf8 and
 * to_utf16 return nullopt on malformed input instead of substituting characters. Both field copies
 * always end the field with a zero when it has room for at least one unit.
 */
#include "text.h"

#include <algorithm>
#include <cstring>

namespace xldl {

std::optional<std::u16string> read_terminated(const char16_t* text, size_t max_units) {
  if (!text) return std::nullopt;
  // Checks max_units + 1 positions, so a text of exactly max_units units is accepted when its zero
  // sits at index max_units.
  for (size_t n = 0; n <= max_units; ++n)
    if (text[n] == u'\0') return std::u16string(text, n);
  return std::nullopt;
}

std::optional<std::string> to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return std::nullopt;
      // Joins a high and a low surrogate. For example, 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10)
      // + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::optional<std::u16string> to_utf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t extra = 0;
    char32_t c = 0;
    if (lead < 0x80) { c = lead; }
    else if ((lead & 0xE0) == 0xC0) { c = lead & 0x1F; extra = 1; }
    else if ((lead & 0xF0) == 0xE0) { c = lead & 0x0F; extra = 2; }
    else if ((lead & 0xF8) == 0xF0) { c = lead & 0x07; extra = 3; }
    else return std::nullopt;
    // All of a lead byte's continuation bytes must lie inside the text, so a sequence cut off at
    // the end is refused.
    if (i + extra >= utf8.size()) return std::nullopt;
    for (size_t k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(utf8[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (b & 0x3F);
    }
    // Reject overlong forms, surrogates and values beyond Unicode.
    static constexpr char32_t min_for_length[] = {0, 0x80, 0x800, 0x10000};
    // For example, C0 80 decodes to 0 with extra 1, which is below 0x80, so it is refused as
    // overlong.
    if (c < min_for_length[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    if (c >= 0x10000) {
      c -= 0x10000;
      // Splits the code point back into a pair: 0x1F600 - 0x10000 = 0xF600 gives 0xD800 + 0x3D and
      // 0xDC00 + 0x200.
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += extra + 1;
  }
  return out;
}

bool copy_to_field(std::u16string_view text, char16_t* field, size_t units) {
  if (units == 0) return false;
  // A text of 3 units needs a field of at least 4 units. A smaller field is left holding an empty
  // text, so a caller never sees a partial copy.
  if (text.size() + 1 > units) {
    field[0] = u'\0';
    return false;
  }
  std::memcpy(field, text.data(), text.size() * sizeof(char16_t));
  field[text.size()] = u'\0';
  return true;
}

void copy_to_field_cut(std::u16string_view text, char16_t* field, size_t units) {
  if (units == 0) return;
  size_t n = std::min(text.size(), units - 1);
  // Never leave the first half of a surrogate pair at the end.
  if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  std::memcpy(field, text.data(), n * sizeof(char16_t));
  field[n] = u'\0';
}

}  // namespace xldl
