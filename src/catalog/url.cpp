/*
 * Takes URLs apart for the HTTP client. url_host lower-cases the URL and picks its host either by
 * scheme or by counting dots. url_port and url_path both build on url_host, and url_in_folder
 * joins a base and a name.
 */
#include "catalog/url.h"

#include "catalog/text_between.h"
#include "catalog/text_ops.h"

namespace korvane::catalog {
namespace {

std::string without_port(std::string host) {
  const std::size_t colon = host.find(':');
  if (colon != std::string::npos) host.resize(colon);
  return host;
}

std::string host_by_scheme(std::string u, bool root_domain_only) {
  if (!u.ends_with('/')) u += '/';
  if (u.starts_with("https://")) {
    // The "/" appended above gives text_between an end mark even when the URL has no path.
    u = text_between(u, "https://", "/");
  } else {
    if (!contains(u, "http://")) u = "http://" + u;
    u = text_between(u, "http://", "/");
  }
  if (root_domain_only) {
    const auto labels = split_text(u, ".");
    // For example, "a.b.c:81" keeps "b.c:81"; url_host removes the port afterwards unless it is
    // asked to keep it.
    if (labels.size() >= 2) u = labels[labels.size() - 2] + "." + labels.back();
  }
  return u;
}

std::string host_by_levels(std::string u, bool root_domain_only, int levels) {
  u = replace_text(replace_text(u, "http://", ""), "https://", "");
  const std::size_t slash = u.find('/');
  if (slash != std::string::npos) u.resize(slash);

  int p = static_cast<int>(u.size());
  // Each level moves p back to the previous dot. For example, "a.b.c.d" with levels 1 gives q 4
  // and keeps "c.d" as the root domain, or "b.c.d" otherwise.
  for (int i = 0; i < levels; ++i) p = find_text_reverse(u, ".", p);
  const int q = find_text_reverse(u, ".", p);
  if (root_domain_only) {
    // q and r are 1-based dot positions, so substr(q) starts just after that dot.
    if (q != -1) u = u.substr(static_cast<std::size_t>(q));
  } else if (q != -1) {
    const int r = find_text_reverse(u, ".", q);
    if (r != -1) u = u.substr(static_cast<std::size_t>(r));
  }
  return u;
}

}  // namespace

std::string url_host(std::string_view url, bool root_domain_only, bool keep_port, std::optional<int> levels) {
  const std::string u = to_ascii_lower(url);
  const std::string host = levels ? host_by_levels(u, root_domain_only, *levels) : host_by_scheme(u, root_domain_only);
  return keep_port ? host : without_port(host);
}

int url_port(std::string_view url) {
  const std::string host_and_port = url_host(url, false, true);
  const std::size_t colon = host_and_port.rfind(':');
  if (colon != std::string::npos) return to_int(std::string_view(host_and_port).substr(colon + 1));
  return is_secure_url(url) ? 443 : 80;
}

std::string url_path(std::string_view url) {
  const std::string host = url_host(url);
  // The host is looked for after the scheme, so that a short host such as
  // "h" or "tp" is not found inside "http://" itself.
  const int scheme_end = find_text(url, "://");
  const bool has_scheme = scheme_end != -1 && to_ascii_lower(text_left(url, 4)) == "http";
  const int after_scheme = has_scheme ? scheme_end + 3 : 1;
  const int host_at = find_text(url, host, after_scheme, true);
  const int slash = find_text(url, "/", host_at == -1 ? after_scheme : host_at, true);
  if (slash <= 0) return "/";
  return std::string(url.substr(static_cast<std::size_t>(slash - 1)));
}

std::string header_value(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return {};
  return trim_spaces(text.substr(colon + 1));
}

bool is_secure_url(std::string_view url) { return to_ascii_lower(text_left(url, 5)) == "https"; }

std::string url_in_folder(std::string_view base, std::string_view name) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  return std::string(base) + "/" + std::string(name);
}

}  // namespace korvane::catalog
