#pragma once
// The parts of a URL the HTTP client connects with, and header values.
#include <optional>
#include <string>
#include <string_view>

namespace korvane::catalog {

// The host of `url`, lower-cased; with `root_domain_only` only its last two
// labels; with `keep_port` the ":port" stays. `levels` selects the mode that
// strips the scheme and keeps labels counted from the right.
std::string url_host(std::string_view url, bool root_domain_only = false, bool keep_port = false,
                     std::optional<int> levels = std::nullopt);

// The port to connect to: the URL's own, else 443 for https and 80 otherwise.
int url_port(std::string_view url);

// The object path from the first "/" after the host to the end, query
// included, in its own letter case; "/" when there is none.
std::string url_path(std::string_view url);

// What follows the first ":" of a header line, without ASCII and full-width
// spaces at its ends; empty without a ":".
std::string header_value(std::string_view text);

// True when `url` starts with "https", in any letter case.
bool is_secure_url(std::string_view url);

// The address of `name` in the folder `base`: exactly one "/" between them,
// whether or not `base` ends in "/".
std::string url_in_folder(std::string_view base, std::string_view name);

}  // namespace korvane::catalog
