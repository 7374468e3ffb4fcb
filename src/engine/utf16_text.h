#pragma once
// The engine's texts: zero-terminated UTF-16LE byte blocks.
#include <string>
#include <string_view>

namespace korvane::engine {

// UTF-8 text to UTF-16LE bytes followed by one zero unit ("" gives two zero
// bytes). Malformed UTF-8, overlong forms and encoded surrogates become U+FFFD.
std::string to_utf16(std::string_view utf8);
// UTF-16LE bytes, up to the first zero unit, to UTF-8 text. Unpaired
// surrogates become U+FFFD.
std::string from_utf16(std::string_view utf16le);

}  // namespace korvane::engine
