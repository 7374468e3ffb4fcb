/*
 * Implements integer parsing and percent-encoding for the engine client. parse_integer upper-cases
 * its text once, then hands it to decimal_value for base code 1 or to positional for the other
 * bases. url_encode and url_decode both test their bytes with the codec's UTF-8 to GBK conversion
 * through gbk_can_hold, and return empty text when that fails. url_decode reuses parse_integer in
 * hexadecimal to turn each %XX into a byte.
 */
#include "engine/engine_operations.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace korvane::engine {
namespace {

// Only the success flag matters; the converted text is discarded.
bool gbk_can_hold(std::string_view utf8, const platform::TextCodec& codec) {
  std::string gbk;
  return codec.utf8_to_gbk(utf8, gbk);
}

// Reads from the last byte with weight 1, multiplying the weight by the base at each step, so "1A"
// in base 16 gives 10 + 1×16 = 26.
std::int32_t positional(std::string_view upper, std::uint32_t base) {
  std::uint32_t sum = 0;  // wraps: only the low 32 bits are kept
  std::uint32_t weight = 1;
  for (auto it = upper.rbegin(); it != upper.rend(); ++it, weight *= base) {
    const auto c = static_cast<unsigned char>(*it);
    std::uint32_t digit = 0;
    if (base == 16) {
      digit = (c >= 'A' && c <= 'F') ? c - 'A' + 10u : (c >= '0' && c <= '9') ? c - '0' + 0u : c;
    } else if (base == 8) {
      digit = (c >= '0' && c <= '7') ? c - '0' : 0u;
    } else {
      digit = c == '1' ? 1u : 0u;
    }
    sum += digit * weight;
  }
  return static_cast<std::int32_t>(sum);
}

// The leading decimal number of `text` (blanks, sign, digits, fraction,
// exponent); 0 when there is none. Hexadecimal forms, "INF" and "NAN" are no
// decimal numbers, though strtod would read them.
double decimal_value(const std::string& text) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) return 0;
  const std::size_t start = at;
  const auto digits = [&] {
    const std::size_t from = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at > from;
  };
  // text[at] is in range here because at came from find_first_not_of, which found a character.
  if (text[at] == '+' || text[at] == '-') ++at;
  bool mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    // Either side of the point may hold the digits: "5." and ".5" both count, while "." alone
    // gives 0.
    mantissa = digits() || mantissa;
  }
  if (!mantissa) return 0;
  // Only an upper-case E is tested, which is enough because parse_integer upper-cases the text
  // first.
  if (at < text.size() && text[at] == 'E') {
    const std::size_t mark = at++;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    // An E with no digits after it is dropped, so "2E+" reads as 2.
    if (!digits()) at = mark;
  }
  // strtod sees only the checked prefix, so it cannot pick up hexadecimal or INF forms.
  return std::strtod(text.substr(start, at - start).c_str(), nullptr);
}

}  // namespace

// Going through uint32 keeps the bit pattern, and widening to int64 then keeps the value
// non-negative.
std::int64_t read_typed_value(std::int32_t value) { return static_cast<std::uint32_t>(value); }

std::int32_t parse_integer(std::string_view text, std::optional<std::int32_t> base_code) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  switch (base_code.value_or(0)) {
    case 1: {
      const double value = decimal_value(upper);
      // Magnitudes of 2^31 or more clamp to the int32 limits by sign. This includes the infinity
      // strtod gives for "1E999", so "3E9" gives the maximum.
      if (!(std::fabs(value) < 2147483648.0)) return value > 0 ? std::numeric_limits<std::int32_t>::max()
                                                                : std::numeric_limits<std::int32_t>::min();
      return static_cast<std::int32_t>(value);  // toward zero
    }
    case 2:
      return positional(upper, 8);
    case 3:
      return positional(upper, 2);
    default:
      return positional(upper, 16);
  }
}

std::string url_encode(std::string_view text, const platform::TextCodec& codec) {
  if (!gbk_can_hold(text, codec)) return {};
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : text) {
    // Example: a space becomes "%20" and "{" becomes "%7B", while letters, digits and most
    // punctuation pass through.
    if (b >= 0x21 && b <= 0x7A) {
      out += static_cast<char>(b);
    } else {
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 15];
    }
  }
  return out;
}

std::string url_decode(std::string_view text, const platform::TextCodec& codec) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    // substr takes at most two characters, fewer at the end of the text. A trailing "%4" reads as
    // 4, and a lone "%" adds a zero byte that the final cut then ends the text at.
    const std::string_view digits = text.substr(i + 1, 2);
    // Only the low byte is kept, because non-digit bytes can push the sum past 255.
    bytes += static_cast<char>(parse_integer(digits, 0) & 0xFF);
    i += digits.size();
  }
  // The codec refuses malformed UTF-8 as it refuses characters GBK lacks.
  if (!gbk_can_hold(bytes, codec)) return {};
  return bytes.substr(0, bytes.find('\0'));
}

}  // namespace korvane::engine
