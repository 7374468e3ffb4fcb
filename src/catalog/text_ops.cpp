/*
 * Implements the byte-wise text helpers that the URL and catalogue code build on. The searches and
 * replace_text all compare through same_at, and each function converts between 1-based positions
 * and 0-based indexes at its own boundary. Trimming and space removal treat ASCII spaces and
 * full-width spaces alike.
 */
#include "catalog/text_ops.h"

#include <algorithm>
#include <climits>

namespace korvane::catalog {
namespace {

// U+3000 written as its three UTF-8 bytes, so that it is matched and removed as one unit.
constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares needle with text starting at 0-based `at` without checking bounds, so each caller must
// ensure that at + needle.size() fits in text.
bool same_at(std::string_view text, std::size_t at, std::string_view needle, bool ignore_case) {
  for (std::size_t i = 0; i < needle.size(); ++i) {
    const char a = text[at + i], b = needle[i];
    if (ignore_case ? fold(a) != fold(b) : a != b) return false;
  }
  return true;
}

}  // namespace

int find_text(std::string_view text, std::string_view needle, int from, bool ignore_case) {
  const std::size_t start = from <= 1 ? 0 : static_cast<std::size_t>(from - 1);
  // A start at or past the end finds nothing, even with an empty needle.
  if (start >= text.size()) return -1;
  if (needle.size() > text.size() - start) return -1;
  for (std::size_t at = start; at + needle.size() <= text.size(); ++at) {
    if (same_at(text, at, needle, ignore_case)) return static_cast<int>(at + 1);
  }
  return -1;
}

int find_text_reverse(std::string_view text, std::string_view needle, int before) {
  if (before <= 1 || needle.empty() || needle.size() > text.size()) return -1;
  // The cap of size - needle.size() + 1 makes the first decrement land on the last index where a
  // whole needle fits. For example, "a.b.c" searched for "." before 5 tests index 3 first and
  // returns 4.
  std::size_t at = std::min(static_cast<std::size_t>(before - 1), text.size() - needle.size() + 1);
  while (at-- > 0) {
    if (same_at(text, at, needle, false)) return static_cast<int>(at + 1);
  }
  return -1;
}

bool contains(std::string_view text, std::string_view needle, bool ignore_case) {
  return find_text(text, needle, 1, ignore_case) != -1;
}

std::string replace_text(std::string_view text, std::string_view from, std::string_view to, bool ignore_case,
                         int start, int count) {
  if (from.empty()) return std::string(text);
  std::size_t at = std::min(start <= 1 ? 0 : static_cast<std::size_t>(start - 1), text.size());
  std::string out(text.substr(0, at));
  while (at < text.size()) {
    // A count of 0 stops all replacing while the rest of the text is still copied. For example,
    // "aXbXc" with "X" → "-" and count 1 gives "a-bXc".
    if (count != 0 && at + from.size() <= text.size() && same_at(text, at, from, ignore_case)) {
      out += to;
      at += from.size();
      if (count > 0) --count;
    } else {
      out += text[at++];
    }
  }
  return out;
}

std::vector<std::string> split_text(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) return {std::string(text)};
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    // "a||b|" splits into "a", "" and "b", because the piece after the last separator is kept only
    // when it is not empty.
    if (at == std::string_view::npos) {
      if (start < text.size()) pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

// Strips one space per pass, checking the front before the back, until neither end has either kind
// of space.
std::string trim_spaces(std::string_view text) {
  for (;;) {
    if (text.starts_with(' ')) text.remove_prefix(1);
    else if (text.starts_with(kFullWidthSpace)) text.remove_prefix(kFullWidthSpace.size());
    else if (text.ends_with(' ')) text.remove_suffix(1);
    else if (text.ends_with(kFullWidthSpace)) text.remove_suffix(kFullWidthSpace.size());
    else return std::string(text);
  }
}

std::string remove_all_spaces(std::string_view text) {
  return replace_text(replace_text(text, " ", ""), kFullWidthSpace, "");
}

std::string to_ascii_lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), fold);
  return out;
}

int to_int(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // The value is clamped at INT_MAX after every digit, so a long run of digits cannot overflow;
    // a minus sign then gives -INT_MAX.
    value = std::min<long long>(value * 10 + (text[at] - '0'), INT_MAX);
  }
  return static_cast<int>(negative ? -value : value);
}

std::string_view text_left(std::string_view text, std::size_t count) { return text.substr(0, count); }

std::string_view text_right(std::string_view text, std::size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

std::string_view cut_right(std::string_view text, std::size_t count) {
  return text.size() <= count ? std::string_view() : text.substr(0, text.size() - count);
}

}  // namespace korvane::catalog
