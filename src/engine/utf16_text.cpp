/*
 * Converts between UTF-8 text and the engine's zero-terminated UTF-16LE byte blocks, both held in
 * std::string. to_utf16 decodes one code point at a time with next_code_point and writes each one
 * as a single unit or as a surrogate pair through put_unit. from_utf16 reads little-endian units,
 * joins surrogate pairs and writes UTF-8 through put_utf8. Decoding errors become kReplacement
 * instead of stopping the conversion.
 */
#include "engine/utf16_text.h"

#include <cstdint>

namespace korvane::engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Low byte first, so 0x4E2D goes out as 2D 4E.
void put_unit(std::string& out, std::uint16_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>(unit >> 8));
}

// Writes the shortest form for the code point's range, so U+00E9 gives C3 A9 (0xC0|3, then
// 0x80|0x29).
void put_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at `pos`; a malformed lead or trail byte gives
// U+FFFD and moves on one byte, an overlong form or a surrogate gives U+FFFD
// for the whole sequence.
char32_t next_code_point(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  // The length comes from the lead's high bits: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives
  // 3 and 11110xxx gives 4. A stray trail byte 10xxxxxx or a lead from F8 to FF gives 0.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || pos + length > s.size()) {
    ++pos;
    return kReplacement;
  }
  // Keeps the lead's payload bits: 0x7F >> 2 is 0x1F for two bytes, 0x0F for three and 0x07 for
  // four.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    c = (c << 6) | (byte(pos + i) & 0x3F);
  }
  pos += length;
  // An overlong form would smuggle in a character its shortest form shows
  // plainly (C0 80 a NUL mid-text, C0 AF a "/"); surrogates are no characters.
  static constexpr char32_t kShortestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kShortestOfLength[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
  return c;
}

}  // namespace

std::string to_utf16(std::string_view utf8) {
  std::string out;
  // Each input byte yields at most two output bytes (a four-byte sequence yields four), and two
  // more are added for the terminator, so this is enough.
  out.reserve(utf8.size() * 2 + 2);
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = next_code_point(utf8, pos);
    if (c >= 0x10000) {
      // For U+1F600, 0xF600 >> 10 is 0x3D, giving D83D, and 0xF600 & 0x3FF is 0x200, giving DE00.
      put_unit(out, static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
      put_unit(out, static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      put_unit(out, static_cast<std::uint16_t>(c));
    }
  }
  put_unit(out, 0);
  return out;
}

std::string from_utf16(std::string_view utf16le) {
  std::string out;
  const auto unit = [&](std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(utf16le[2 * i]) |
                                      (static_cast<unsigned char>(utf16le[2 * i + 1]) << 8));
  };
  // An odd last byte is ignored.
  const std::size_t units = utf16le.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint16_t u = unit(i);
    if (u == 0) break;
    // D83D DE00 rejoins as 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      put_utf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      put_utf8(out, kReplacement);
    } else {
      put_utf8(out, u);
    }
  }
  return out;
}

}  // namespace korvane::engine
