#pragma once
// Message digests as the operating system computes them.
#include <string>
#include <string_view>

namespace korvane::platform {

enum class HashAlgorithm : unsigned { md5 = 0x8003 };  // CALG_MD5

class Hashing {
 public:
  virtual ~Hashing() = default;

  // The digest of `data` as upper-case hex, two digits per byte, high half
  // first; the empty text when the digest cannot be computed or is not
  // `length` bytes long.
  virtual std::string hash_hex_text(std::string_view data, HashAlgorithm algorithm, int length) = 0;
};

// `bytes` as hash_hex_text writes a digest: upper-case hex, two digits per
// byte, high half first.
inline std::string upper_hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * bytes.size());
  for (const unsigned char byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0xF]);
  }
  return text;
}

}  // namespace korvane::platform
