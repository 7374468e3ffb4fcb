#pragma once
// The cookie bookkeeping of the HTTP client. A cookie is "name=value" with
// possibly attributes after it; a cookie set is cookies joined by "; " (or
// ";": spaces are removed before a set is split).
#include <string>
#include <string_view>
#include <vector>

namespace korvane::catalog {

// The response's cookies first, then the old ones it did not set; without
// spaces, without cookies whose value is "deleted", without repeats. Writes
// the merged set back into `old_cookies` and the spaceless new set into
// `new_cookies`, and returns a copy of the merged set.
std::string merge_cookies(std::string& old_cookies, std::string& new_cookies);

// What stands before the first "=" (the whole cookie without one), trimmed.
std::string cookie_name(std::string_view cookie);

// True when some element's name equals `name` exactly.
bool cookie_name_in_list(const std::vector<std::string>& cookies, std::string_view name);

// The pieces of `text` between `separator`s, each kept only at its first
// appearance, joined by `separator` again.
std::string remove_duplicates(std::string_view text, std::string_view separator);

// The 1-based index of the first element equal to `text`, or -1.
int index_of_text(const std::vector<std::string>& text_array, std::string_view text);

}  // namespace korvane::catalog
