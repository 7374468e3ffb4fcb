#pragma once
// The engine client's operations on integers and address texts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_codec.h"

namespace korvane::engine {

// The int32's four bytes read as an unsigned value: -1 gives 4294967295.
std::int64_t read_typed_value(std::int32_t value);

// Base codes: 0 hexadecimal (also when omitted or outside 0 to 3), 1 decimal,
// 2 octal, 3 base 2. Every byte takes a digit's place; in hexadecimal a byte
// that is no digit counts with its own code ("G" is 71), in octal and base 2
// it adds nothing. Sums beyond 32 bits keep their low 32 bits.
std::int32_t parse_integer(std::string_view text, std::optional<std::int32_t> base_code = std::nullopt);

// The text's UTF-8 bytes with every byte outside "!" to "z" written as %XX.
// Empty when the text has a character GBK cannot hold.
std::string url_encode(std::string_view text, const platform::TextCodec& codec);

// %XX sequences back to bytes ("+" stays), read as UTF-8, cut at the first
// zero byte. Empty when the bytes are not UTF-8 or hold a character GBK lacks.
std::string url_decode(std::string_view text, const platform::TextCodec& codec);

}  // namespace korvane::engine
