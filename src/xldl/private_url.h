// Decodes "thunder://" addresses: base64 of "AA" + address + "ZZ".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xldl {

// The wrapped address, or nullopt when the text is not such an address. Bytes
// that are not valid UTF-8 (older links carry GBK) are percent-encoded, which
// is how a server would receive them anyway.
std::optional<std::string> decode_private_url(std::string_view text);

}  // namespace xldl
