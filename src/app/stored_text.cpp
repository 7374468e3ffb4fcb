/*
 * Turns the build's stored texts back into plain text. A stored text is hex digits followed by a
 * 9-character tag. The tag must equal part of the upper-case MD5 hex of the key; if it does not,
 * the result is empty. Otherwise the hex payload becomes bytes, each byte is XORed with the mask,
 * and the text is cut at its first zero byte. The callback given to unscramble_text runs after
 * each byte, which lets the window thread keep handling messages during a long decode.
 */
#include "app/stored_text.h"

#include <cctype>

namespace korvane::app {
namespace {

constexpr std::size_t kTagLength = 9;
constexpr int kMd5Length = 16;

int hex_digit_value(char c) {
  // Upper-casing first lets "a" to "f" count the same as "A" to "F".
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

std::string ascii_lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string md5_hex_text(platform::Hashing& hashing, std::string_view data, bool upper, bool short_form) {
  std::string digest = hashing.hash_hex_text(data, platform::HashAlgorithm::md5, kMd5Length);
  // Anything other than the expected 32 hex digits makes the result empty.
  if (digest.size() != 2 * kMd5Length) return {};
  if (!upper) digest = ascii_lower(std::move(digest));
  return short_form ? digest.substr(8, 16) : digest;
}

std::uint64_t hex_text_value(std::string_view text) {
  std::uint64_t value = 0;
  // Each digit shifts the value four bits: "1f" gives 1*16+15 = 31. Past 16 digits the value wraps
  // modulo 2^64.
  for (char c : text) value = value * 16 + static_cast<std::uint64_t>(hex_digit_value(c));
  return value;
}

std::string hex_text_to_bytes(std::string_view text, const std::function<void()>& between_bytes) {
  std::string bytes;
  bytes.reserve(text.size() / 2 + 1);
  // The digits are read in pairs from the start, so "4B7" gives the bytes 0x4B and 0x07.
  for (std::size_t pos = 0; pos < text.size(); pos += 2) {
    // Keeps only the low byte of the pair's value.
    bytes.push_back(static_cast<char>(hex_text_value(text.substr(pos, 2)) & 0xFF));
    if (between_bytes) between_bytes();
  }
  return bytes;
}

std::string unscramble_text(platform::Hashing& hashing, std::string_view stored, std::string_view key,
                            unsigned char mask, const std::function<void()>& between_bytes) {
  // A stored text of 9 characters or fewer is wholly tag; only one of exactly 9 can match, and it
  // leaves an empty payload.
  const std::string_view tag = stored.size() > kTagLength ? stored.substr(stored.size() - kTagLength) : stored;
  const std::string digest = md5_hex_text(hashing, key, true, false);
  // The tag must equal the 9 digest digits that follow the first two.
  if (digest.empty() || tag != digest.substr(2, kTagLength)) return {};

  std::string plain = hex_text_to_bytes(stored.substr(0, stored.size() - kTagLength), between_bytes);
  // For example, the payload byte 0x4B with the mask 0x0A gives 0x41.
  for (char& byte : plain) byte = static_cast<char>(static_cast<unsigned char>(byte) ^ mask);
  // The plain value is a zero-terminated text.
  if (const auto end = plain.find('\0'); end != std::string::npos) plain.resize(end);
  return plain;
}

}  // namespace korvane::app
