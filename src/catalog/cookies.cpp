/*
 * Merges the cookies the client sends with the ones a response set. Both sets lose their spaces
 * and are split on ";". Each old cookie is kept only when the response did not set that name.
 * Cookies whose value is "deleted" are dropped, and whole duplicates are removed. The helpers
 * compare cookie names and list elements exactly, with case counting.
 */
#include "catalog/cookies.h"

#include "catalog/text_ops.h"

namespace korvane::catalog {

std::string merge_cookies(std::string& old_cookies, std::string& new_cookies) {
  old_cookies = remove_all_spaces(old_cookies);
  new_cookies = remove_all_spaces(new_cookies);
  // Splitting works on ";" alone because the spaces of "; " are already gone.
  const std::vector<std::string> old_list = split_text(old_cookies, ";");
  std::vector<std::string> new_list = split_text(new_cookies, ";");

  // Tested against the growing list: of several old cookies with one name
  // only the first is taken over, and a response's cookie always wins.
  for (const std::string& cookie : old_list) {
    // Example: old "a=1;b=2" and new "b=3" give the list [b=3, a=1]; only b's old value is lost.
    if (!cookie_name_in_list(new_list, cookie_name(cookie))) new_list.push_back(cookie);
  }

  old_cookies.clear();
  for (const std::string& cookie : new_list) {
    // The test is on the last 8 characters, so "sid=deleted" is dropped and "sid=undeleted" is
    // dropped as well.
    if (text_right(cookie, 8) != "=deleted") old_cookies += cookie + "; ";
  }
  // Drops the "; " left after the last cookie.
  old_cookies = std::string(cut_right(old_cookies, 2));
  // Catches identical cookies that the response itself repeated, which the name test above does
  // not remove.
  old_cookies = remove_duplicates(old_cookies, "; ");
  return old_cookies;
}

std::string cookie_name(std::string_view cookie) {
  const std::size_t equals = cookie.find('=');
  return trim_spaces(equals == std::string_view::npos ? cookie : cookie.substr(0, equals));
}

bool cookie_name_in_list(const std::vector<std::string>& cookies, std::string_view name) {
  for (const std::string& cookie : cookies) {
    if (cookie_name(cookie) == name) return true;
  }
  return false;
}

std::string remove_duplicates(std::string_view text, std::string_view separator) {
  std::vector<std::string> taken;
  std::string result;
  for (const std::string& piece : split_text(text, separator)) {
    if (index_of_text(taken, piece) != -1) continue;
    taken.push_back(piece);
    result += piece;
    result += separator;
  }
  // Drops the separator left after the last piece; "x; y; x" with "; " gives "x; y".
  return std::string(cut_right(result, separator.size()));
}

int index_of_text(const std::vector<std::string>& text_array, std::string_view text) {
  for (std::size_t i = 0; i < text_array.size(); ++i) {
    // The result counts from 1, so a match on the first element returns 1.
    if (text_array[i] == text) return static_cast<int>(i + 1);
  }
  return -1;
}

}  // namespace korvane::catalog
