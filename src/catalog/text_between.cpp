/*
 * Finds the text between two marks using the 1-based searches of text_ops, after each "#引号" in a
 * mark has been turned into a double quote.
 */
#include "catalog/text_between.h"

#include "catalog/text_ops.h"

namespace korvane::catalog {

std::string text_between(std::string_view text, std::string_view start_mark, std::string_view end_mark,
                         int start_position, bool ignore_case) {
  const std::string start = replace_text(start_mark, "#引号", "\"");
  const std::string end = replace_text(end_mark, "#引号", "\"");

  const int found = find_text(text, start, start_position, ignore_case);
  if (found == -1) return {};
  // p1 is the 1-based position just past the start mark. For example, "a[b]c" with marks "[" and
  // "]" gives found 2, p1 3 and p2 4, so the result is substr(2, 1) = "b".
  const int p1 = found + static_cast<int>(start.size());
  const int p2 = find_text(text, end, p1, ignore_case);
  if (p2 == -1) return {};
  return std::string(text.substr(static_cast<std::size_t>(p1 - 1), static_cast<std::size_t>(p2 - p1)));
}

}  // namespace korvane::catalog
