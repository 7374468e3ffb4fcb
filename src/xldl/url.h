// The only addresses the engine fetches: http and https.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xldl {

// Checks an address and returns it in the form sent on the wire: scheme and
// host in lower case, fragment dropped, spaces and non-ASCII bytes of the
// path and query percent-encoded. nullopt for any other scheme, a missing or
// non-ASCII host, a bad port, or control characters anywhere.
std::optional<std::string> normalize_http_url(std::string_view url);

// Percent-encodes every non-ASCII byte of `text` and each byte in `also`.
std::string percent_encode(std::string_view text, std::string_view also = {});

}  // namespace xldl
