/*
 * Validates an http or https address and rebuilds it in the form sent on the wire. The address is
 * split into scheme, optional userinfo, host, optional port and path plus query, and each part is
 * checked on its own. Only the scheme and host are lower-cased. percent_encode does the byte
 * escaping of the path part and can also be used by itself.
 */
#include "url.h"

#include <cctype>
#include <charconv>

namespace xldl {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool valid_host(std::string_view host) {
  if (host.empty()) return false;
  // A bracketed IPv6 literal needs at least one character inside and may hold only hex digits,
  // colons and dots.
  if (host.front() == '[') {  // IPv6 literal
    if (host.back() != ']' || host.size() < 3) return false;
    for (char c : host.substr(1, host.size() - 2))
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    return true;
  }
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_') return false;
  return true;
}

}  // namespace

std::optional<std::string> normalize_http_url(std::string_view url) {
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  const auto colon = url.find("://");
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string scheme = lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return std::nullopt;

  std::string_view rest = url.substr(colon + 3);
  rest = rest.substr(0, rest.find('#'));
  const auto path_start = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, path_start);
  std::string_view path = path_start == std::string_view::npos ? std::string_view{} : rest.substr(path_start);

  std::string_view userinfo;
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    userinfo = authority.substr(0, at + 1);
    authority = authority.substr(at + 1);
  }
  std::string_view host = authority;
  std::string_view port;
  const auto port_colon = authority.rfind(':');
  // The last colon splits off a port only when no ']' follows it. In "[::1]:80" the port is 80,
  // while "[::1]" keeps all its colons in the host.
  if (port_colon != std::string_view::npos && authority.find(']', port_colon) == std::string_view::npos) {
    host = authority.substr(0, port_colon);
    port = authority.substr(port_colon + 1);
  }
  if (!valid_host(host)) return std::nullopt;
  if (!port.empty()) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
  }
  for (unsigned char c : userinfo)
    if (c == ' ' || c >= 0x80) return std::nullopt;

  std::string out = scheme + "://" + std::string(userinfo) + lower(host);
  if (!port.empty()) out += ":" + std::string(port);
  if (path.empty() || path.front() == '?') out += '/';
  return out + percent_encode(path, " ");
}

std::string percent_encode(std::string_view text, std::string_view also) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    // '%' itself is passed through unchanged, so escapes already present in the path are kept as
    // they are.
    if (c >= 0x80 || also.find(static_cast<char>(c)) != std::string_view::npos) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace xldl
