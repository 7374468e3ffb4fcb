#include "private_url.h"

#include <cctype>

#include "text.h"
#include "url.h"

namespace xldl {
namespace {

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

// Every four characters become three bytes; padding may only come at the end, and a final group of
// 2 or 3 characters yields 1 or 2 bytes.
std::optional<std::string> base64_decode(std::string_view text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] != '='; ++i) {
    const int v = base64_value(text[i]);
    if (v < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(v);
    if (++count == 4) {
      out += static_cast<char>(bits >> 16);
      out += static_cast<char>(bits >> 8);
      out += static_cast<char>(bits);
      bits = 0;
      count = 0;
    }
  }
  for (; i < text.size(); ++i)
    if (text[i] != '=') return std::nullopt;
  // A single leftover character carries only 6 bits, which is less than one byte.
  if (count == 1) return std::nullopt;
  // Two characters hold 12 bits: the top 8 form one byte and the low 4 are dropped.
  if (count == 2) out += static_cast<char>(bits >> 4);
  if (count == 3) {
    out += static_cast<char>(bits >> 10);
    out += static_cast<char>(bits >> 2);
  }
  return out;
}

}  // namespace

std::optional<std::string> decode_private_url(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  static constexpr std::string_view prefix = "thunder://";
  if (text.size() < prefix.size()) return std::nullopt;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return std::nullopt;
  text.remove_prefix(prefix.size());
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);

  auto decoded = base64_decode(text);
  // Four bytes are needed for both markers; "AAZZ" wraps an empty address.
  if (!decoded || decoded->size() < 4 || !decoded->starts_with("AA") || !decoded->ends_with("ZZ"))
    return std::nullopt;
  std::string inner = decoded->substr(2, decoded->size() - 4);
  for (unsigned char c : inner)
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  if (to_utf16(inner)) return inner;
  return percent_encode(inner);
}

}  // namespace xldl
