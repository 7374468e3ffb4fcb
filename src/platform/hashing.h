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

}  // namespace korvane::platform
