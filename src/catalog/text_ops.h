#pragma once
// The basic text operations the HTTP client and the catalogue build on.
// Texts are UTF-8; positions count bytes from 1, and -1 means "not found".
// A search never matches inside a multi-byte character, since a valid UTF-8
// needle can only match at a character's first byte.
#include <string>
#include <string_view>
#include <vector>

namespace korvane::catalog {

// Position of `needle` in `text`, searching from `from` (1 or less: from the
// start); `ignore_case` folds ASCII letters only. An empty needle is found at
// `from` while there is text left to search.
int find_text(std::string_view text, std::string_view needle, int from = 1, bool ignore_case = false);

// Position of the last `needle` that starts before position `before`, or -1.
int find_text_reverse(std::string_view text, std::string_view needle, int before);

bool contains(std::string_view text, std::string_view needle, bool ignore_case = false);

// Every `from` replaced by `to`; with `ignore_case`, ASCII letters of `from`
// match either case. The search begins at position `start` (the bytes before
// it stay) and makes `count` replacements at most (negative: all).
std::string replace_text(std::string_view text, std::string_view from, std::string_view to, bool ignore_case = false,
                         int start = 1, int count = -1);

// Pieces between the separators: empty pieces between two separators count,
// an empty piece after the last one does not, and an empty text has none.
std::vector<std::string> split_text(std::string_view text, std::string_view separator);

// Without ASCII spaces and full-width spaces (U+3000) at both ends.
std::string trim_spaces(std::string_view text);
// Without any ASCII or full-width space.
std::string remove_all_spaces(std::string_view text);

std::string to_ascii_lower(std::string_view text);

// The leading decimal number of `text` (after blanks, with an optional sign); 0 when none.
int to_int(std::string_view text);

// The first `count` bytes, or all of a shorter text; likewise the last.
std::string_view text_left(std::string_view text, std::size_t count);
std::string_view text_right(std::string_view text, std::size_t count);
// Without its last `count` bytes (empty when it is shorter).
std::string_view cut_right(std::string_view text, std::size_t count);

}  // namespace korvane::catalog
