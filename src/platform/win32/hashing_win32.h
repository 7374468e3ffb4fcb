#pragma once
#include "platform/hashing.h"

namespace korvane::win32 {

// Digests through the CryptoAPI.
class Win32Hashing : public platform::Hashing {
 public:
  std::string hash_hex_text(std::string_view data, platform::HashAlgorithm algorithm, int length) override;
};

}  // namespace korvane::win32
