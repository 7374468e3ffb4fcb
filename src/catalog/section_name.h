#pragma once
// Catalogue section names come from the network. A name becomes the stem of
// an image file in the working root ("<root>\<name>.gho") and later stands
// unquoted in a Ghost command line that a DOS batch file runs, as GBK bytes.
#include <string_view>

#include "platform/text_codec.h"

namespace korvane::catalog {

// True when `name` can serve as that file stem and inside that command line
// without changing either: it encodes to GBK exactly; no GBK byte (trail
// bytes of double-byte characters included) is a control character, a
// blank, a path or drive separator, a wildcard, or a character that DOS or
// a batch file treats specially (" % & , ; < = > ^ |); it holds no ".."; its
// stem is no DOS or Windows device name (CON, NUL, CLOCK$, CONIN$, COM1, ...); it is not "wkt" in any
// case, the stem of the system backup image wkt.gho; and it is short enough
// that the command line stays within DOS's 127 bytes. The empty name passes:
// it still names a file inside the working root.
bool is_safe_section_name(std::string_view name, const platform::TextCodec& codec);

// The longest name, in GBK bytes, that keeps the Ghost restore line within DOS's limit.
inline constexpr std::size_t kMaxSectionNameBytes = 48;

}  // namespace korvane::catalog
