#include "catalog/text_between.h"

#include "catalog/text_ops.h"

namespace korvane::catalog {

std::string text_between(std::string_view text, std::string_view start_mark, std::string_view end_mark,
                         int start_position, bool ignore_case) {
  const std::string start = replace_text(start_mark, "#引号", "\"");
  const std::string end = replace_text(end_mark, "#引号", "\"");

  int p1 = find_text(text, start, start_position, ignore_case);
  if (p1 != -1) p1 += static_cast<int>(start.size());
  // Without a start mark the end mark is still looked for from the start,
  // but the result is empty either way.
  const int p2 = find_text(text, end, p1 == -1 ? 1 : p1, ignore_case);
  if (p1 == -1 || p2 == -1) return {};
  return std::string(text.substr(static_cast<std::size_t>(p1 - 1), static_cast<std::size_t>(p2 - p1)));
}

}  // namespace korvane::catalog
