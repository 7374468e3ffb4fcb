/*
 * Builds the byte blocks that the engine's create and temp-file-delete entries take. Each is a
 * zeroed buffer of task_params_block::size bytes, with UTF-16 texts and little-endian int32 values
 * written at fixed offsets. put_text relies on that zeroing for every text's terminator, so a
 * block must be made zero-filled before any field is written.
 */
#include "engine/task_params.h"

#include <cstring>

#include "engine/utf16_text.h"

namespace korvane::engine {
namespace {

namespace b = task_params_block;

void put_text(std::string& block, std::size_t offset, std::size_t field_bytes, std::string_view utf8) {
  std::string units = to_utf16(utf8);
  // to_utf16's result ends with a two-byte zero unit, which is dropped here.
  units.resize(units.size() - 2);  // the zero unit comes from the zeroed block
  // At most field_bytes - 2 bytes are kept so that the field's last unit stays zero; a 520-byte
  // field holds 259 units of text.
  std::size_t keep = std::min(units.size(), field_bytes - 2);
  // Never keep the first half of a surrogate pair without its second.
  if (keep < units.size() && keep >= 2) {
    const auto high = static_cast<unsigned char>(units[keep - 1]);
    // In little-endian UTF-16 a unit's second byte is its high byte, so units[keep - 1] is the
    // last kept unit's high byte, and 0xD8 to 0xDB there marks a leading surrogate.
    if (high >= 0xD8 && high <= 0xDB) keep -= 2;
  }
  std::memcpy(block.data() + offset, units.data(), keep);
}

void put_int(std::string& block, std::size_t offset, std::int32_t value) {
  // The value is written byte by byte, low byte first, so the layout is little-endian on any host.
  for (int i = 0; i < 4; ++i) block[offset + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

}  // namespace

std::string create_task_block(const CreateTaskArguments& a) {
  std::string block(b::size, '\0');
  put_text(block, b::address, b::address_bytes, a.address);
  put_text(block, b::referrer, b::referrer_bytes, a.referrer);
  put_text(block, b::cookies, b::cookies_bytes, a.cookies);
  put_text(block, b::file_name, b::file_name_bytes, a.file_name);
  put_text(block, b::save_folder, b::save_folder_bytes, a.save_folder);
  put_int(block, b::argument_7, a.argument_7);
  // The field between argument_7 and argument_8 always gets 10, whatever the arguments hold.
  put_int(block, b::fixed_ten, 10);
  put_int(block, b::argument_8, a.argument_8);
  put_int(block, b::argument_6, a.argument_6);
  return block;
}

std::string delete_temp_file_block(std::string_view file_name, std::string_view save_folder) {
  std::string block(b::size, '\0');
  put_text(block, b::file_name, b::file_name_bytes, file_name);
  put_text(block, b::save_folder, b::save_folder_bytes, save_folder);
  return block;
}

}  // namespace korvane::engine
