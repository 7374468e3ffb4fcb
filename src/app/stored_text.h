#pragma once
// The three texts the program carries scrambled, and the hex and digest
// helpers they rest on.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/hashing.h"

namespace korvane::app {

// MD5 of `data` as 32 hex digits (lower case unless `upper`); with `short_form`
// only digits 9 to 24. Empty when the digest cannot be computed.
std::string md5_hex_text(platform::Hashing& hashing, std::string_view data, bool upper, bool short_form);

// The bytes of each pair of hex digits; a last lone digit makes the last byte.
// `between_bytes` runs after each byte (the window thread passes process_events).
std::string hex_text_to_bytes(std::string_view text, const std::function<void()>& between_bytes = {});

// The value of a text of hex digits. A character that is not a hex digit
// counts as 0.
std::uint64_t hex_text_value(std::string_view text);

// The plain text of a stored text, or the empty text when its tag does not
// belong to `key`.
std::string unscramble_text(platform::Hashing& hashing, std::string_view stored, std::string_view key,
                            unsigned char mask, const std::function<void()>& between_bytes = {});

}  // namespace korvane::app
