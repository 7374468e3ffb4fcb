/*
 * Hashes a byte string with a CryptoAPI provider and returns the digest through upper_hex, or an
 * empty string when the provider, the hash or the digest fails.
 */
#include "platform/win32/hashing_win32.h"

#include <windows.h>
#include <wincrypt.h>

namespace korvane::win32 {

std::string Win32Hashing::hash_hex_text(std::string_view data, platform::HashAlgorithm algorithm, int length) {
  HCRYPTPROV provider = 0;
  // Tries a verify-only context first, then the default key container.
  if (!CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
      !CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL, 0)) {
    return {};
  }
  std::string text;
  HCRYPTHASH hash = 0;
  // HashAlgorithm values are passed straight through as ALG_ID.
  if (CryptCreateHash(provider, static_cast<ALG_ID>(algorithm), 0, 0, &hash)) {
    std::string digest(static_cast<std::size_t>(length), '\0');
    DWORD digest_length = static_cast<DWORD>(length);
    // A digest whose length differs from `length` also leaves the result empty.
    if (CryptHashData(hash, reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()), 0) &&
        CryptGetHashParam(hash, HP_HASHVAL, reinterpret_cast<BYTE*>(digest.data()), &digest_length, 0) &&
        digest_length == static_cast<DWORD>(length)) {
      text = platform::upper_hex(digest);
    }
    CryptDestroyHash(hash);
  }
  CryptReleaseContext(provider, 0);
  return text;
}

}  // namespace korvane::win32
