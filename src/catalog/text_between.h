#pragma once
#include <string>
#include <string_view>

namespace korvane::catalog {

// The text between the first `start_mark` (searched from `start_position`;
// 1 or less: from the start) and the next `end_mark` after it; empty when
// either mark is missing. "#引号" in a mark stands for a double quote.
// `ignore_case` folds ASCII letters only.
std::string text_between(std::string_view text, std::string_view start_mark, std::string_view end_mark,
                         int start_position = 1, bool ignore_case = false);

}  // namespace korvane::catalog
