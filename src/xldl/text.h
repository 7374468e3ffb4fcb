// UTF-8 <-> UTF-16 for the entry points; the core works in UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace xldl {

// Reads a zero-terminated UTF-16 text of at most max_units units before the
// zero; nullopt when the pointer is null or no zero comes in time.
std::optional<std::u16string> read_terminated(const char16_t* text, size_t max_units);

// nullopt on unpaired surrogates / invalid UTF-8.
std::optional<std::string> to_utf8(std::u16string_view text);
std::optional<std::u16string> to_utf16(std::string_view utf8);

// Copies text into a field of `units` units, always zero-terminated. Returns
// false (and leaves an empty text) when the text and its zero do not fit.
bool copy_to_field(std::u16string_view text, char16_t* field, size_t units);

// As copy_to_field, but cuts an overlong text at a character boundary.
void copy_to_field_cut(std::u16string_view text, char16_t* field, size_t units);

}  // namespace xldl
