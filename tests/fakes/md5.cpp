/*
 * Computes an MD5 digest in one pass over an in-memory copy of the input. The message is padded to
 * whole 64-byte blocks, each block is mixed into a four-word state through 64 steps, and the final
 * state is written out as 16 little-endian bytes.
 */
#include "fakes/md5.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace korvane::fakes {
namespace {

constexpr std::uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// Shift counts come only from kShift, which holds values from 4 to 23, so neither shift reaches
// 32.
std::uint32_t rotl(std::uint32_t x, std::uint32_t c) { return (x << c) | (x >> (32 - c)); }

}  // namespace

std::array<std::uint8_t, 16> md5(std::string_view data) {
  std::uint32_t k[64];
  // The per-step additive constants are floor(|sin(i + 1)| * 2^32), rebuilt on every call.
  for (int i = 0; i < 64; ++i) k[i] = static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));

  std::vector<std::uint8_t> msg(data.begin(), data.end());
  const std::uint64_t bit_length = static_cast<std::uint64_t>(data.size()) * 8;
  msg.push_back(0x80);
  while (msg.size() % 64 != 56) msg.push_back(0);
  for (int i = 0; i < 8; ++i) msg.push_back(static_cast<std::uint8_t>(bit_length >> (8 * i)));

  std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  for (std::size_t block = 0; block < msg.size(); block += 64) {
    std::uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
      const std::uint8_t* p = &msg[block + 4 * i];
      // Message words are read little-endian.
      m[i] = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (std::uint32_t i = 0; i < 64; ++i) {
      std::uint32_t f, g;
      // Each group of 16 steps uses its own mixing function and its own order of message words.
      if (i < 16) { f = (b & c) | (~b & d); g = i; }
      else if (i < 32) { f = (d & b) | (~d & c); g = (5 * i + 1) % 16; }
      else if (i < 48) { f = b ^ c ^ d; g = (3 * i + 5) % 16; }
      else { f = c ^ (b | ~d); g = (7 * i) % 16; }
      const std::uint32_t next = d;
      d = c;
      c = b;
      b = b + rotl(a + f + k[i] + m[g], kShift[i]);
      a = next;
    }
    h[0] += a; h[1] += b; h[2] += c; h[3] += d;
  }
  std::array<std::uint8_t, 16> digest{};
  // Each state word is written out low byte first.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(h[i] >> (8 * j));
  return digest;
}

}  // namespace korvane::fakes
