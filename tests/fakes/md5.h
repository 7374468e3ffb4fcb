#pragma once
// RFC 1321 MD5, for the simulated machine's digests.
#include <array>
#include <cstdint>
#include <string_view>

namespace korvane::fakes {

std::array<std::uint8_t, 16> md5(std::string_view data);

}  // namespace korvane::fakes
